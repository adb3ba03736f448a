/*
 * Follows a bundle from the throw until it is taken, and keeps the World's LooseCash in step. A
 * loose bundle goes through LandOnGround, a piled one through FlyToPile and then LieOnPile; both
 * finish in JoinFloor, which lists the bundle only if the landed, flying and taken flags and its
 * enabled state allow it.
 */
#include "floor/money_rotate.h"

#include <vector>

#include "floor/cash_pile.h"
#include "floor/loose_cash.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/tween/tweens.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(MoneyRotate);

namespace {
constexpr float kLyingHeight = 0.2f;
}

void MoneyRotate::Awake() {
    gameObject()->setLayer(kLayer);
    engine::Physics::IgnoreLayerCollision(kLayer, kLayer);
}

void MoneyRotate::OnEnable() { JoinFloor(); }
void MoneyRotate::OnDisable() { LooseCash::Current().Remove(*this); }

void MoneyRotate::JoinFloor() {
    // Enabling a bundle again also leads here, so it is listed anew with the position it has at
    // that moment.
    if (hasCollidedWithGround_ && !flying_ && !taken_ && isActiveAndEnabled())
        LooseCash::Current().Add(*this, transform()->position());
}

void MoneyRotate::LeaveFloor() {
    // This flag is not reset here, so enabling the bundle later does not list it again.
    taken_ = true;
    LooseCash::Current().Remove(*this);
}

void MoneyRotate::FlyToPile(CashPile* pile) {
    pile_ = pile;
    // Counts as landed from the start, so touching the floor on the way cannot flatten it or set
    // it spinning.
    hasCollidedWithGround_ = true;
    flying_ = true;
}

void MoneyRotate::LieOnPile() {
    flying_ = false;
    JoinFloor();
}

void MoneyRotate::OnCollisionEnter(engine::Collision& collision) {
    if (hasCollidedWithGround_ || !collision.CompareTag("Floor")) return;
    LandOnGround();
}

void MoneyRotate::LandOnGround() {
    // Repeated here because LandOnGround can also be called directly, without a collision.
    if (hasCollidedWithGround_) return;
    hasCollidedWithGround_ = true;

    std::vector<engine::Collider*> colliders;
    gameObject()->GetComponents(colliders);
    for (engine::Collider* c : colliders)
        if (!c->isTrigger()) c->setEnabled(false);
    if (auto* body = GetComponent<engine::Rigidbody>()) body->setIsKinematic(true);

    engine::Transform* tf = transform();
    engine::Vector3 p = tf->position();
    tf->setPosition({p.x, kLyingHeight, p.z});
    tf->setEulerAngles({90.0f, 0.0f, 0.0f});

    // 0 would mean an endless half-turn; a negative speed a negative duration.
    if (RotateSpeed <= 0) RotateSpeed = 1;
    // From the lying pose (90, 0, 0) to (90, 180, 0): a half-turn about the
    // vertical, always the same way round (a 180-degree "shortest path" has two).
    engine::Transform* turning = spinner ? spinner.get() : tf;
    // RotateSpeed 4 gives 0.25 seconds per half-turn. The axis is the World's because the bundle
    // was tipped by 90 degrees, which leaves its own y axis horizontal.
    spin_ = engine::Tweens::RotateBy(turning, engine::Vector3{0.0f, 180.0f, 0.0f}, 1.0f / static_cast<float>(RotateSpeed),
                                     engine::AxisSpace::World)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart)
                .SetLink(gameObject());
    // Comes after the move to the lying height, so that the position listed is the final one.
    JoinFloor();
}

void MoneyRotate::Reflect(engine::Reflector& r) {
    r.Field("RotateSpeed", RotateSpeed);
    r.Field("spinner", spinner);
}

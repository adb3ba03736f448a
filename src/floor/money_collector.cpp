/*
 * Turns a touch into one flight for each cash bundle concerned. OnTriggerEnter works out which
 * bundles are meant, Take withdraws each from the physics, and FlyToPerson runs as a routine until
 * OnMoneyCollected is called on the bundle. The flying_ set links the two ends: the routine enters
 * and removes its bundle, and OnTriggerEnter passes over those still in it.
 */
#include "floor/money_collector.h"

#include <vector>

#include "floor/collectable_item.h"
#include "floor/collector.h"
#include "floor/money_rotate.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tweens.h"

ENGINE_REGISTER_COMPONENT(MoneyCollector);

namespace {
constexpr float kTakeDistance = 1.0f;  // a bundle this close is taken in the frame it is seen
}

void MoneyCollector::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("CollectableItem")) return;
    CollectableItem* item = other.GetComponentInParent<CollectableItem>();
    if (item == nullptr || item->CollectableItemType() != ECollectableItemType::Money) return;
    if (item->IsCollected()) return;
    // Touching a pile takes all of it, each bundle on its own flight.
    const MoneyRotate* rotate = item->GetComponent<MoneyRotate>();
    if (CashPile* pile = rotate ? rotate->Pile() : nullptr) {
        for (CollectableItem* bundle : pile->Bundles())
            if (!flying_.contains(bundle)) Take(bundle);
        return;
    }
    if (!flying_.contains(item)) Take(item);
}

void MoneyCollector::Take(CollectableItem* item) {
    engine::GameObject* bundle = item->gameObject();
    // Kinematic and without solid colliders, the bundle follows its tweens and bumps into nothing
    // on the way. Its triggers stay on, so further touches can still be reported during the
    // flight.
    if (auto* body = bundle->GetComponent<engine::Rigidbody>()) body->setIsKinematic(true);
    std::vector<engine::Collider*> colliders;
    bundle->GetComponents(colliders);
    for (engine::Collider* c : colliders)
        if (!c->isTrigger()) c->setEnabled(false);

    if (!collector) {
        engine::LogError(
            name() +
            ": MoneyCollector has no collector (is it the player's moneyCollector?); cash taken at once");
        item->OnMoneyCollected();
        return;
    }
    StartRoutine(FlyToPerson(item));
}

engine::Routine MoneyCollector::FlyToPerson(engine::Ref<CollectableItem> item) {
    ++flights_;
    // Kept because item may be empty by the end, when the entry still has to be erased; the
    // pointer serves only as a key then.
    CollectableItem* const key = item.get();
    flying_.insert(key);
    // A bundle still jumping onto its pile stops jumping (piled bundles do not spin).
    if (const auto* rotate = item->GetComponent<MoneyRotate>(); rotate && rotate->Pile())
        engine::Tweens::Kill(item->transform());
    float t = 0.0f;
    engine::Tween move;
    engine::Tween shrink;
    // If the bundle or the collector goes away, the loop ends without a credit, and the
    // bookkeeping below still runs.
    while (item && collector) {
        engine::Transform* tf = item->transform();
        const PutMotionData& motion = collector->PickMoneyMotionData();
        const engine::Vector3 carrier = collector->transform()->position();
        const float left = motion.jumpTime - t;
        // Distance is measured to the carrier itself, though the flight aims at the offset point.
        // Checking left here also keeps a tween from starting with no time: a jumpTime of 0 takes
        // the bundle at once.
        if (engine::Vector3::Distance(tf->position(), carrier) <= kTakeDistance || left <= 0.0f) {
            item->OnMoneyCollected();
            break;
        }
        // Retarget: the carrier keeps walking. Only our own tweens go (the spin stays).
        move.Kill();
        shrink.Kill();
        // With jumpTime 0.4 and t at 0.1, both the move and the shrinking get the remaining 0.3
        // seconds.
        move = engine::Tweens::Move(tf, carrier + collector->PickMoneyOffset(), left).SetEase(motion.ease);
        shrink = engine::Tweens::Scale(tf, 0.0f, left).SetEase(motion.ease);
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    flying_.erase(key);
    --flights_;
}

void MoneyCollector::Reflect(engine::Reflector& r) {
    r.Field("collector", collector);
}

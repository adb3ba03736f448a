/*
 * Turns trigger events at a door into two reactions, chosen by the other collider's tag: a
 * customer switches the animator's bool, the player starts a routine. Start caches the door's own
 * collider, which the routine reads afresh each frame together with the player's controller. A
 * collider with neither tag is ignored.
 */
#include "customers/auto_door.h"

#include "floor/game_manager.h"
#include "floor/player.h"
#include "platform/anim/animator.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(AutoDoor);

void AutoDoor::Start() { collider_ = GetComponent<engine::Collider>(); }

void AutoDoor::SetOpen(bool open) {
    if (engine::Animator* a = animator.get()) a->SetBool("Open", open);
}

void AutoDoor::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Customer")) SetOpen(true);
    else if (other.CompareTag("Player")) StartRoutine(PushOut());
}

void AutoDoor::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Customer")) SetOpen(false);
}

engine::Routine AutoDoor::PushOut() {
    GameManager* gm = GameManager::Instance();
    ::Player* player = gm ? gm->Player() : nullptr;
    engine::Ref<engine::CharacterController> body = player ? player->GetComponent<engine::CharacterController>() : nullptr;
    if (!body) {
        engine::LogError("AutoDoor '" + gameObject()->name() + "': no player with a CharacterController to push out");
        co_return;
    }
    const engine::Vector3 entered = body->transform()->position();
    const float distance = body->bounds().extents.z;
    while (true) {
        engine::CharacterController* controller = body.get();
        engine::Collider* door = collider_.get();
        // Both references are looked up again after each wait, since either object may have been
        // destroyed meanwhile; the routine then simply ends.
        if (!controller || !door) co_return;
        engine::Bounds doorBounds = door->bounds();
        if (!doorBounds.Intersects(controller->bounds())) co_return;
        // Half the door's depth and half the controller's are taken off the door's z: a door at z
        // 10 with half depths 1 and 0.5 gives z 8.5.
        float z = transform()->position().z - doorBounds.extents.z - distance;
        controller->transform()->setPosition({entered.x, entered.y, z});
        co_await engine::NextFrame{};
    }
}

void AutoDoor::Reflect(engine::Reflector& r) { r.Field("animator", animator); }

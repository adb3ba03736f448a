/*
 * Finds the player's mover, collector and animation driver on its own object in Awake and hands
 * them out on request. The mover and driver are stored as plain components and cast to their role
 * at each call.
 */
#include "floor/player.h"

#include "floor/collector.h"
#include "floor/collector_animation.h"
#include "floor/player_move_speed.h"

ENGINE_REGISTER_COMPONENT(Player);

namespace {
// The first component of the object that plays `Role`.
template <class Role>
engine::Component* FindRole(engine::GameObject* go) {
    // The roles are searched by dynamic_cast because PlayerMoveSpeed, for one, is not itself a
    // component type.
    for (auto& c : go->components())
        if (dynamic_cast<Role*>(c.get()) != nullptr) return c.get();
    return nullptr;
}
}  // namespace

::Collector* Player::Collector() const {
    return collector.get();
}

PlayerMoveSpeed* Player::PlayerMove() const {
    // An empty slot casts to null, so callers must check the result.
    return dynamic_cast<PlayerMoveSpeed*>(playerMove2.get());
}

CollectorAnimation* Player::PlayerAnimation() const {
    return dynamic_cast<CollectorAnimation*>(playerAnimation.get());
}

void Player::Awake() {
    playerMove2 = FindRole<PlayerMoveSpeed>(gameObject());
    if (!playerMove2) engine::LogError("Player没找到相关组件");
    collector = GetComponent<::Collector>();
    if (!collector) engine::LogError("Player没找到相关组件");
    playerAnimation = FindRole<CollectorAnimation>(gameObject());
    if (!playerAnimation) engine::LogError("Player没找到相关组件");
}

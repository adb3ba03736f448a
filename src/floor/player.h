// Player: the bundle of the player character's components, so stations and
// zones reach its mover, collector and animation driver through the floor
// registry. Each one missing at creation logs "Player没找到相关组件" and stays empty.
//
// The mover and the animation driver are reached through the roles the floor
// needs of them (PlayerMoveSpeed: the speed and its levels, which stations
// sell; CollectorAnimation); the player's mover and the shared animation
// driver implement those.
#pragma once
#include "platform/engine.h"

class Collector;
class CollectorAnimation;
class PlayerMoveSpeed;

class Player : public engine::Component {
    ENGINE_COMPONENT(Player)

    PlayerMoveSpeed* PlayerMove() const;
    ::Collector* Collector() const;
    CollectorAnimation* PlayerAnimation() const;
    // The components themselves (for callers that need more than the role).
    engine::Component* PlayerMoveComponent() const { return playerMove2.get(); }
    engine::Component* PlayerAnimationComponent() const { return playerAnimation.get(); }

    void Awake() override;

private:
    engine::Ref<engine::Component> playerMove2;  // implements PlayerMoveSpeed
    engine::Ref<::Collector> collector;
    engine::Ref<engine::Component> playerAnimation;  // implements CollectorAnimation
};

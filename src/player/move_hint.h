// MoveHint: "Drag to move" on the screen when play begins, until the player
// first walks (`walkDistance` metres, flat, from where play found it). A new
// player meets an empty floor and a still character: nothing else says the
// finger drives it. `hint` is the interface object shown meanwhile; once
// the player has walked it stays hidden for the rest of the level. While
// game time stands (paused) it is hidden too.
#pragma once
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

class MoveHint : public engine::Component {
    ENGINE_COMPONENT(MoveHint)

    engine::Ref<engine::GameObject> hint;
    float walkDistance = 0.5f;

    bool Done() const { return done_; }

    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    void Show(bool shown);

    bool started_ = false;
    bool done_ = false;
    engine::Vector3 from_{};
};

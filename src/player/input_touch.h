// InputTouch: the primary pointer (first finger, or the mouse's left button)
// as a virtual stick. The press point is the centre, the drag from it the
// direction: zero inside `deadZone`, at most `radius` long; beyond the
// radius the centre is dragged along behind the finger unless `isFixed`.
//
// A press that begins over the user interface is ignored until the next
// press: it sets no Clicking and raises neither OnDown, OnClicking nor OnUp.
// Listeners (the joystick picture) hear OnDown, OnClicking every held frame,
// and OnUp, synchronously inside Update.
//
// A scene singleton: reach it through Instance(), which makes one (kept
// across scene changes) when none exists; do not place one in a level scene,
// since unloading it would end the singleton for the rest of the run.
#pragma once
#include "foundation/component_singleton.h"
#include "platform/math.h"
#include "player/touch_event.h"

class InputTouch : public ComponentSingleton<InputTouch> {
    ENGINE_COMPONENT(InputTouch)

    // Settings.
    float deadZone = 1.0f;  // screen pixels
    float radius = 30.0f;   // screen pixels; a registering joystick sets it
    bool isFixed = false;

    // Class-wide events.
    static TouchEvent OnDown;
    static TouchEvent OnClicking;
    static TouchEvent OnUp;

    engine::Vector2 Center() const { return center_; }
    engine::Vector2 TouchPoint() const { return touchPoint_; }
    engine::Vector2 LastPoint() const { return lastPoint_; }
    bool Clicking() const { return clicking_; }
    engine::Vector2 Direction() const { return direction_; }
    bool Moved() const;

    // Centre and direction to zero, no press in progress (the points keep their values).
    void ResetInput();
    // The per-frame step.
    void Update() override;
    void Reflect(engine::Reflector& r) override;

    // Whether the primary pointer is over a user-interface element: never
    // without an event system; for a finger that began this frame, that
    // finger; otherwise the pointer's position.
    static bool IsPointerOverUI();

private:
    engine::Vector2 center_{};
    engine::Vector2 touchPoint_{};
    engine::Vector2 lastPoint_{};
    engine::Vector2 direction_{};
    bool clicking_ = false;
};

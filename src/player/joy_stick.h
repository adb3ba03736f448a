// JoyStick: the on-screen picture of InputTouch's stick, a base disc
// (`background`) and a knob (`handle`), shown where the finger went down.
//
// Registers with InputTouch once, when created: the stick's radius and
// placement go to InputTouch, and SetCoordinate / UpdateCoordinate /
// ResetCoordinate follow its press, hold and release. Cancel (and destroying
// the stick) removes those callbacks; a Register after Cancel adds them
// again. Both rectangles are placed in the local space of the enclosing
// canvas's rectangle (`rootRect`), so they should sit directly
// under it (or under a child that fills it) with their anchors at its pivot.
// The pictures should not be raycast targets, or a visible stick would count
// as interface and block the presses that move it.
#pragma once
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref_type.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine
class InputTouch;

enum class JoyType { Follow = 0, Fixed = 1 };

class JoyStick : public engine::Component {
    ENGINE_COMPONENT(JoyStick)

    // Settings. `type` is the scene field "joyType" ("type" names the component in scene files).
    engine::Ref<engine::Camera> uiCamera;  // only needed for a world-space canvas
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::RectTransform> handle;
    float radius = 100.0f;  // screen pixels
    bool spring = false;    // true: stays visible when not pressed
    JoyType type = JoyType::Follow;

    bool Initialized() const { return initialized_; }
    InputTouch* input() const;
    engine::RectTransform* rootRect() const { return rootRect_.get(); }
    engine::Vector2 defalutPoint() const { return defalutPoint_; }

    void Register();
    void Cancel();
    void ResetCoordinate();
    void SetCoordinate();
    void UpdateCoordinate();

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

private:
    void Show(bool visible);
    // Puts `rect` at the screen point, as a local point of rootRect.
    void Place(engine::RectTransform* rect, engine::Vector2 screenPoint);

    engine::Ref<InputTouch> input_;
    engine::Ref<engine::RectTransform> rootRect_;
    engine::Vector2 defalutPoint_{};
    bool initialized_ = false;
};

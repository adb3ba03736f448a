#include "player/input_touch.h"

#include "platform/input/input.h"
#include "platform/type_registry.h"
#include "platform/ui/event_system.h"

ENGINE_REGISTER_COMPONENT(InputTouch);

TouchEvent InputTouch::OnDown;
TouchEvent InputTouch::OnClicking;
TouchEvent InputTouch::OnUp;

bool InputTouch::Moved() const {
    return clicking_ && (touchPoint_ - center_).sqrMagnitude() >= 1e-10f;
}

void InputTouch::ResetInput() {
    center_ = {};
    direction_ = {};
    clicking_ = false;
}

bool InputTouch::IsPointerOverUI() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    if (engine::Input::touchCount() > 0) {
        const engine::Touch first = engine::Input::GetTouch(0);
        if (first.phase == engine::TouchPhase::Began) return events->IsPointerOverUI(first.fingerId);
    }
    return events->IsPointerOverUI();
}

void InputTouch::Update() {
    using engine::Input;
    if (Input::GetMouseButtonDown(0)) {
        // A release and a new press inside one frame: the old press ends first.
        if (clicking_) {
            OnUp.Invoke();
            ResetInput();
        }
        if (IsPointerOverUI()) return;
        clicking_ = true;
        // The press point, not where a quick flick already took the pointer this frame.
        center_ = Input::pressPosition();
        touchPoint_ = center_;
        OnDown.Invoke();
    }
    if (Input::GetMouseButton(0) && clicking_) {
        touchPoint_ = Input::mousePosition();
        direction_ = touchPoint_ - center_;
        const float sqr = direction_.sqrMagnitude();
        if (sqr < deadZone * deadZone) {
            direction_ = {};
        } else if (sqr > radius * radius) {
            const engine::Vector2 unit = direction_ / std::sqrt(sqr);
            if (!isFixed) center_ = touchPoint_ - unit * radius;
            direction_ = unit * radius;
        }
        OnClicking.Invoke();
        lastPoint_ = touchPoint_;
    }
    // Held again after a release means the release was the old press's (handled above).
    if (Input::GetMouseButtonUp(0) && clicking_ && !Input::GetMouseButton(0)) {
        OnUp.Invoke();
        ResetInput();
    }
}

void InputTouch::Reflect(engine::Reflector& r) {
    r.Field("deadZone", deadZone);
    r.Field("radius", radius);
    r.Field("isFixed", isFixed);
}

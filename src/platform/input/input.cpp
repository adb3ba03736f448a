/*
 * Static front for the current InputSystem: each call looks the system up afresh, so it follows
 * whichever one is current. With none, buttons read as not pressed, positions as a default Vector2
 * and the touch count as 0, and injected pointer events are dropped.
 */
#include "platform/input/input.h"

#include <string>

#include "platform/log.h"

namespace engine {

bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = InputSystem::Current();
    return s && s->GetMouseButtonDown(button);
}

bool Input::GetMouseButton(int button) {
    InputSystem* s = InputSystem::Current();
    return s && s->GetMouseButton(button);
}

bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = InputSystem::Current();
    return s && s->GetMouseButtonUp(button);
}

Vector2 Input::mousePosition() {
    InputSystem* s = InputSystem::Current();
    return s ? s->mousePosition() : Vector2{};
}

Vector2 Input::pressPosition() {
    InputSystem* s = InputSystem::Current();
    return s ? s->pressPosition() : Vector2{};
}

int Input::touchCount() {
    InputSystem* s = InputSystem::Current();
    return s ? s->touchCount() : 0;
}

Touch Input::GetTouch(int index) {
    InputSystem* s = InputSystem::Current();
    // The null test comes first, as touchCount is read through s. With two touches, 0 and 1 pass,
    // while 2 logs an error and gives a default Touch, as does any index when there is no system.
    if (!s || index < 0 || index >= s->touchCount()) {
        LogError("Input.GetTouch(" + std::to_string(index) + "): index out of range (touchCount is " +
                 std::to_string(s ? s->touchCount() : 0) + "); check touchCount first");
        return Touch{};
    }
    return s->touches()[static_cast<size_t>(index)];
}

void Input::InjectPointer(PointerAction action, Vector2 position) {
    if (InputSystem* s = InputSystem::Current()) s->InjectPointer(action, position);
}

}  // namespace engine

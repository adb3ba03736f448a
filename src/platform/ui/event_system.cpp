/*
 * Replays the frame's pointer events as press, drag, release and click calls on Selectables.
 * Update takes the events in order, and pressed_ carries the held widget from one event or frame
 * to the next, until Release ends the press. Hit tests use the position recorded in the event, not
 * where the pointer is by now.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/input/input_system.h"
#include "platform/type_registry.h"
#include "platform/ui/ui_system.h"

namespace engine {

// Early, so a click is handled before the game's own updates of the frame.
ENGINE_REGISTER_COMPONENT(EventSystem, -1000);

EventSystem* EventSystem::current() {
    UiSystem* ui = UiSystem::Find();
    return ui ? ui->currentEventSystem() : nullptr;
}

bool EventSystem::IsPointerOverUI() const {
    InputSystem* in = InputSystem::Current();
    return in && IsPointerOverUI(in->mousePosition());
}

bool EventSystem::IsPointerOverUI(Vector2 screenPoint) const { return static_cast<bool>(Raycast(screenPoint)); }

bool EventSystem::IsPointerOverUI(int fingerId) const {
    InputSystem* in = InputSystem::Current();
    if (!in) return false;
    for (const Touch& t : in->touches())
        if (t.fingerId == fingerId) return IsPointerOverUI(t.position);
    return false;
}

void EventSystem::OnEnable() {
    if (UiSystem* s = UiSystem::Current()) s->Register(this);
}

void EventSystem::OnDisable() {
    // A widget still held gets its OnPointerUp but no click, so it isn't left pressed once this
    // component stops handling events.
    if (Selectable* s = pressed_.get()) s->OnPointerUp();
    pressed_ = nullptr;
    if (UiSystem* s = UiSystem::Find()) s->Unregister(this);
}

void EventSystem::Release(bool click, Vector2 at) {
    Selectable* s = pressed_.get();
    // Cleared before the callbacks, so code they run that disables this component can't send a
    // second OnPointerUp.
    pressed_ = nullptr;
    if (!s) return;
    s->OnPointerUp();
    // Tested after OnPointerUp, so a widget which that call made non-interactable gets no click.
    if (!click || !s->IsInteractable()) return;
    if (Raycast(at).selectable == s) s->OnPointerClick();
}

void EventSystem::Update() {
    if (current() != this) return;
    InputSystem* in = InputSystem::Current();
    if (!in) return;
    // Most frames: no events, or a drag across the floor that pressed nothing; then nothing is copied.
    const std::vector<PrimaryPointerEvent>& pending = in->primaryEvents();
    // A held press rules out this shortcut, since moves must then reach OnDrag; an empty list
    // passes all_of and returns too.
    if (!pressed_ && std::all_of(pending.begin(), pending.end(),
                                 [](const PrimaryPointerEvent& e) { return e.action == PointerAction::Move; }))
        return;
    // A copy: a listener may load scenes or push input.
    const std::vector<PrimaryPointerEvent> events = in->primaryEvents();
    for (const PrimaryPointerEvent& e : events) {
        switch (e.action) {
            case PointerAction::Down: {
                Release(false, e.position);  // a press never left unpaired
                Selectable* s = Raycast(e.position).selectable;
                if (s && s->IsInteractable()) {
                    pressed_ = s;
                    s->OnPointerDown(e.position);
                }
                break;
            }
            case PointerAction::Move:
                // A widget that stops being interactable misses drags but stays pressed, so a
                // later Up still releases it.
                if (Selectable* s = pressed_.get(); s && s->IsInteractable()) s->OnDrag(e.position);
                break;
            case PointerAction::Up:
                Release(true, e.position);
                break;
            case PointerAction::Cancel:
                Release(false, e.position);
                break;
        }
    }
}

}  // namespace engine

// EventSystem: turns the primary pointer into UI events, and answers whether
// the pointer is over the UI. Without one in the World the UI takes no
// clicks and nothing counts as over it.
//
// Every frame (early in the update phase) it replays what the primary
// pointer did this frame, in order: a press picks the hit's Selectable (if
// interactable) and presses it; moves drag it; the release unpresses it and,
// if the pointer is then over that same Selectable and it is still
// interactable, clicks it. A cancel unpresses without a click. Only the first
// enabled event system does this.
#pragma once
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref_type.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_raycaster.h"

namespace engine {

class EventSystem final : public Component {
    ENGINE_COMPONENT(EventSystem)
public:
    // The World's first enabled event system on an active object, or nullptr.
    static EventSystem* current();

    // Whether the primary pointer (Input::mousePosition) is over a UI target.
    bool IsPointerOverUI() const;
    bool IsPointerOverUI(Vector2 screenPoint) const;
    // Over a UI target under that finger this frame (false for an unknown finger).
    bool IsPointerOverUI(int fingerId) const;
    bool IsPointerOverGameObject() const { return IsPointerOverUI(); }
    bool IsPointerOverGameObject(int fingerId) const { return IsPointerOverUI(fingerId); }

    UiHit Raycast(Vector2 screenPoint) const { return UiRaycaster::Raycast(screenPoint); }
    // The Selectable a held press began on, or nullptr.
    Selectable* pressed() const { return pressed_.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Release(bool click, Vector2 at);
    Ref<Selectable> pressed_;
};

}  // namespace engine

// Selectable: the base of widgets that take the pointer (Button, Toggle,
// Slider). The event system calls the pointer hooks below; `interactable`
// false (or the component disabled) makes the widget ignore the pointer while
// still covering what lies under it.
//
// Tint: the target graphic (targetGraphic, or the Graphic on the same
// object) is drawn with its colour multiplied by normalColor, pressedColor
// while a press that began on this widget is held, or disabledColor while not
// interactable.
//
// Buttons and toggles play clickSound (a sound name; none while empty) when clicked.
#pragma once
#include <string>

#include "platform/audio/audio.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref_type.h"
#include "platform/ui/graphic.h"

namespace engine {

class Selectable : public Component {
public:
    static constexpr const char* StaticTypeName() { return "Selectable"; }

    static inline std::string clickSound;

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPressed() const { return pressed_; }
    Color currentTint() const;
    // The graphic the tint applies to (targetGraphic, else one on this object).
    Graphic* tintTarget() const;

    // Pointer hooks (screen pixels), called by the EventSystem only while interactable.
    virtual void OnPointerDown(Vector2 screenPoint) { pressed_ = true; }
    virtual void OnDrag(Vector2 screenPoint) {}
    // The press ended (released anywhere, or canceled). Always paired with a down.
    virtual void OnPointerUp() { pressed_ = false; }
    // Released over the widget the press began on.
    virtual void OnPointerClick() {}

    void OnDisable() override { pressed_ = false; }
    void Reflect(Reflector& r) override;

protected:
    static void PlayClick() {
        if (!clickSound.empty()) Audio::Play(clickSound, 0.5f);
    }
    bool pressed_ = false;
};

}  // namespace engine

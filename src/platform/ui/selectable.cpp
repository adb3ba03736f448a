/*
 * Picks the tint for a widget's current state and the graphic that receives it.
 */
#include "platform/ui/selectable.h"

#include "platform/game_object.h"
#include "platform/reflect.h"

namespace engine {

Color Selectable::currentTint() const {
    // Tested first, so a widget that stops being interactable during a press shows the disabled
    // colour, not the pressed one.
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

Graphic* Selectable::tintTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::Reflect(Reflector& r) {
    r.Field("interactable", interactable);
    r.Field("targetGraphic", targetGraphic);
    r.Field("normalColor", normalColor);
    r.Field("pressedColor", pressedColor);
    r.Field("disabledColor", disabledColor);
}

}  // namespace engine

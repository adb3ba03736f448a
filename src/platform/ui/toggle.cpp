/*
 * Holds the switch state; setIsOn stores the flag before notifying, so a listener that calls
 * isOn() gets the new value.
 */
#include "platform/ui/toggle.h"

#include "platform/reflect.h"
#include "platform/type_registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Toggle);

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Invoke(on);
}

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("isOn", isOn_);
    r.Field("graphic", graphic);
}

}  // namespace engine

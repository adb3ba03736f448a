// Toggle: an on/off switch. A click flips it; setting a different value from
// code also tells the onValueChanged listeners (with the new value), setting
// the same value tells nobody. `graphic` (a check mark) is drawn only while on.
#pragma once
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Toggle final : public Selectable {
    ENGINE_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

    void OnPointerClick() override {
        PlayClick();
        setIsOn(!isOn_);
    }
    void Reflect(Reflector& r) override;

private:
    bool isOn_ = true;
};

}  // namespace engine

// Button: calls its onClick listeners when a press that began on it is
// released over it, while it is interactable.
#pragma once
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Button final : public Selectable {
    ENGINE_COMPONENT(Button)
public:
    UiEvent<> onClick;

    void OnPointerClick() override {
        PlayClick();
        onClick.Invoke();
    }
};

}  // namespace engine

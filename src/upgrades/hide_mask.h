// HideMask: whenever its object becomes active, deactivates `mask`, so a
// panel that opens starts with its "cannot pay" overlays off until its
// station has checked the prices.
#pragma once
#include "platform/component.h"
#include "platform/object.h"

namespace engine {
class GameObject;
}

class HideMask : public engine::Component {
    ENGINE_COMPONENT(HideMask)

    engine::Ref<engine::GameObject> mask;

    void OnEnable() override;
    void Reflect(engine::Reflector& r) override;
};

// InstantiateSmoke: each time its object is enabled, a copy of the effect
// template appears where the template stands, beside this object (under
// its parent). The effect ends itself; nothing here destroys it.
#pragma once
#include "platform/component.h"
#include "platform/transform.h"

class InstantiateSmoke : public engine::Component {
    ENGINE_COMPONENT(InstantiateSmoke)

    engine::Ref<engine::Transform> smokeTf;

    void OnEnable() override;
    void Reflect(engine::Reflector& r) override;
};

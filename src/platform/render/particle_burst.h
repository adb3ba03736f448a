// ParticleBurst: throws a burst of small pieces from its object (coins on a
// sale, suds from a machine). Play() does nothing in headless runs, where no
// render system is attached to the world.
#pragma once
#include <string>

#include "platform/component.h"
#include "platform/render/particle_system.h"

namespace engine {

class ParticleBurst final : public Component {
    ENGINE_COMPONENT(ParticleBurst)

    int count = 12;
    Color color{1.0f, 0.86f, 0.35f, 1.0f};
    float speed = 3.0f;
    float lifetime = 0.7f;
    float size = 0.15f;
    float gravity = 9.81f;
    float spread = 1.0f;
    std::string shape = "Box";  // a mesh name, as MeshRenderer's
    bool playOnEnable = false;

    // Emits one burst at the object's position; false when nothing draws it.
    bool Play();
    ParticleBurstSettings settings() const;

    void OnEnable() override;
    void Reflect(Reflector& r) override;
};

}  // namespace engine

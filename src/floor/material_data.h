// MaterialData: the look of a mesh as the engine draws it (a colour and an
// optional texture), the unit that appearance switches hand to a renderer.
#pragma once
#include <string>

#include "platform/math.h"
#include "platform/reflect.h"

namespace engine {
class MeshRenderer;
}

struct MaterialData {
    engine::Color color = engine::Color::white();
    std::string texture;  // resource path, empty for none

    // Gives `renderer` this colour and texture (nothing for a null renderer).
    void ApplyTo(engine::MeshRenderer* renderer) const;

    void Reflect(engine::Reflector& r) {
        r.Field("color", color);
        r.Field("texture", texture);
    }
};

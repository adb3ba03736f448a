// Light: the scene's directional light, shining along its object's forward
// axis, with the flat ambient term. The first enabled Light (creation order)
// lights the frame; without one a soft default is used.
#pragma once
#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/render_list.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Component {
    ENGINE_COMPONENT(Light)

    LightType type = LightType::Directional;  // only Directional lights the scene
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 0.62f;
    Color ambient{0.46f, 0.48f, 0.54f, 1.0f};

    SceneLight ToSceneLight() const;
    void Reflect(Reflector& r) override;
};

}  // namespace engine

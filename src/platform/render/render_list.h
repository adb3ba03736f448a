// What one frame draws: mesh instances, blob shadows and the light, gathered
// by whoever walks the scene (the render system, a test, a benchmark) and
// handed to the Renderer. Plain data, no GL: building it works headless.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render/primitive_mesh.h"

namespace engine {

struct DrawItem {
    Matrix4x4 model;
    Color color = Color::white();  // multiplies the texture; alpha < 1 draws blended
    PrimitiveKind mesh = PrimitiveKind::Box;
    uint32_t texture = 0;  // a TextureStore id; 0 draws the plain colour
    int layer = 0;         // tested against each camera's culling mask
};

// A soft dark disc lying on the floor (a plane of constant y).
struct BlobShadow {
    Vector3 position;       // on the floor, under the caster
    float radius = 0.5f;
    float opacity = 0.35f;  // at the centre; fades to 0 at the rim
    int layer = 0;
};

// One directional light with a flat ambient term. The ambient colour lights
// faces turned up fully and faces turned down at 60 %, which keeps low-poly
// shapes readable without a second light.
struct SceneLight {
    Vector3 direction = Quaternion::Euler(50, -30, 0) * Vector3::forward();  // the way light travels
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 0.62f;
    Color ambient{0.46f, 0.48f, 0.54f, 1.0f};
};

struct RenderList {
    std::vector<DrawItem> items;
    std::vector<BlobShadow> shadows;
    SceneLight light;

    void Clear() {
        items.clear();
        shadows.clear();
    }
    void Add(PrimitiveKind mesh, const Matrix4x4& model, const Color& color, int layer = 0, uint32_t texture = 0) {
        items.push_back({model, color, mesh, texture, layer});
    }
};

}  // namespace engine

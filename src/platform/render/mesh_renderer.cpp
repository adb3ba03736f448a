/*
 * Turns a renderer's fields into what drawing needs: a mesh kind, a world matrix and a blob shadow
 * radius.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/type_registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

// The result is cached against the name it came from, so changing `mesh` triggers a new parse,
// while a bad name is not logged again on every call.
PrimitiveKind MeshRenderer::kind() const {
    if (parsed_ && parsedName_ == mesh) return parsedKind_;
    parsed_ = true;
    parsedName_ = mesh;
    std::optional<PrimitiveKind> k = ParsePrimitiveKind(mesh);
    if (!k) {
        Log(LogType::Error, "MeshRenderer on \"" + name() + "\": unknown mesh \"" + mesh +
                                "\" (Box, Sphere, Cylinder, Capsule, Plane or Quad); drawing a Box");
    }
    parsedKind_ = k.value_or(PrimitiveKind::Box);
    return parsedKind_;
}

Matrix4x4 MeshRenderer::MeshMatrix() const {
    Matrix4x4 world = transform()->localToWorldMatrix();
    if (offset == Vector3::zero() && scale == Vector3::one()) return world;
    // Offset and scale apply first, in object space: an offset of 1 up on an object scaled by 2
    // lifts the mesh 2 units.
    return world * Matrix4x4::TRS(offset, Quaternion::identity(), scale);
}

float MeshRenderer::ShadowRadius() const {
    if (shadowRadius > 0) return shadowRadius;
    Vector3 s = Vector3::Scale(transform()->lossyScale(), scale);
    // Half the wider horizontal extent; a unit mesh is 1 across, a Plane 10.
    float across = kind() == PrimitiveKind::Plane ? 10.0f : 1.0f;
    // The absolute values allow for mirrored scales, and 1.15 adds a margin. A Box scaled (2, 1,
    // 3) gives 0.5 * 1 * 3 * 1.15 = 1.725.
    return 0.5f * across * std::max(std::fabs(s.x), std::fabs(s.z)) * 1.15f;
}

void MeshRenderer::Reflect(Reflector& r) {
    r.Field("mesh", mesh);
    r.Field("color", color);
    r.Field("texture", texture);
    r.Field("castShadow", castShadow);
    r.Field("shadowRadius", shadowRadius);
    r.Field("offset", offset);
    r.Field("scale", scale);
}

}  // namespace engine

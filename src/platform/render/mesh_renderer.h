// MeshRenderer: draws one of the built-in meshes at its object's transform,
// with a material colour or a texture, optionally with a blob shadow on the
// floor under it.
//
// Scene fields: "mesh" ("Box"/"Cube", "Sphere", "Cylinder", "Capsule",
// "Plane", "Quad"), "color", "texture" (a resource path such as
// "textures/floor.png"; empty for none), "castShadow", "shadowRadius" (0:
// from the object's size), "offset"/"scale" (the mesh placed inside the
// object, so a character's capsule can stand on its feet).
#pragma once
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/primitive_mesh.h"

namespace engine {

class MeshRenderer final : public Component {
    ENGINE_COMPONENT(MeshRenderer)

    std::string mesh = "Box";
    Color color = Color::white();
    std::string texture;
    bool castShadow = false;
    float shadowRadius = 0.0f;
    Vector3 offset{0, 0, 0};
    Vector3 scale{1, 1, 1};

    // The parsed mesh kind (Box for an unknown name, which logs one error).
    PrimitiveKind kind() const;
    // Mesh placement in world space (object transform x offset/scale).
    Matrix4x4 MeshMatrix() const;
    // Radius of the blob shadow: shadowRadius, or half the mesh's footprint.
    float ShadowRadius() const;

    void Reflect(Reflector& r) override;

private:
    mutable std::string parsedName_;
    mutable PrimitiveKind parsedKind_ = PrimitiveKind::Box;
    mutable bool parsed_ = false;
};

}  // namespace engine

// The built-in meshes, generated in code. Sizes follow the usual primitive
// conventions of engines of our kind, so scene values carry over:
//   Box      1 x 1 x 1, centred
//   Sphere   diameter 1, centred
//   Cylinder diameter 1, height 2, centred
//   Capsule  diameter 1, height 2 (caps included), centred
//   Plane    10 x 10 in x/z, facing +y, at y = 0
//   Quad     1 x 1 in x/y, facing -z (towards a camera looking along +z)
// Triangles wind so that cross(b - a, c - a) points out of the surface; in
// our left-handed world that is clockwise seen from outside, and the renderer
// culls with glFrontFace(GL_CW).
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace engine {

enum class PrimitiveKind : uint8_t { Box = 0, Sphere, Cylinder, Capsule, Plane, Quad, Count };

// Round meshes come in two levels of detail; the renderer picks Low for
// objects that cover few pixels (most of a busy floor seen from above).
// Flat meshes are the same at both levels.
enum class MeshDetail : uint8_t { High = 0, Low = 1, Count };

const char* PrimitiveKindName(PrimitiveKind kind);
// "Box"/"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad" (case-sensitive).
std::optional<PrimitiveKind> ParsePrimitiveKind(std::string_view name);

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangle list
    float boundingRadius = 0.0f;    // around the local origin
};

MeshData BuildPrimitiveMesh(PrimitiveKind kind, MeshDetail detail = MeshDetail::High);

}  // namespace engine

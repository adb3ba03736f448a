/*
 * Builds each primitive at both detail levels and checks its geometry against one table of
 * expected sizes. The tests cover winding, bounds, unit normals and index counts, then the round
 * trip between a kind and its name.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/primitive_mesh.h"

using namespace engine;

namespace {

struct MeshCase {
    PrimitiveKind kind;
    Vector3 halfExtent;  // of the expected local bounds
};

// Half extents are measured from a centre at the origin: a cylinder or capsule is 2 tall and 1
// wide, a plane is 10 by 10 and flat in y, and a quad is flat in z.
const MeshCase kMeshes[] = {
    {PrimitiveKind::Box, {0.5f, 0.5f, 0.5f}},      {PrimitiveKind::Sphere, {0.5f, 0.5f, 0.5f}},
    {PrimitiveKind::Cylinder, {0.5f, 1.0f, 0.5f}}, {PrimitiveKind::Capsule, {0.5f, 1.0f, 0.5f}},
    {PrimitiveKind::Plane, {5.0f, 0.0f, 5.0f}},    {PrimitiveKind::Quad, {0.5f, 0.5f, 0.0f}},
};

}  // namespace

// Face culling relies on one winding everywhere: every triangle's face normal
// must point the way its vertices' normals do (out of the surface).
TEST(RenderPrimitiveMesh, EveryTriangleWindsOutward) {
    for (const MeshCase& c : kMeshes)
    for (MeshDetail detail : {MeshDetail::High, MeshDetail::Low}) {
        MeshData m = BuildPrimitiveMesh(c.kind, detail);
        SCOPED_TRACE(std::string(PrimitiveKindName(c.kind)) + (detail == MeshDetail::Low ? " low" : " high"));
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        int degenerate = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                             &cc = m.vertices[m.indices[i + 2]];
            // The cross product's direction follows the order of the indices and its length is
            // twice the triangle's area, so a near-zero length means the triangle has no usable
            // direction.
            Vector3 face = Vector3::Cross(b.position - a.position, cc.position - a.position);
            if (face.sqrMagnitude() < 1e-12f) {
                // Counted and skipped, because a zero face normal would fail the dot product check
                // and be reported as wrong winding instead of as a collapsed triangle.
                ++degenerate;
                continue;
            }
            // Summing the three normals gives an average direction, which suits curved surfaces
            // where no single vertex normal matches the face.
            Vector3 n = a.normal + b.normal + cc.normal;
            EXPECT_GT(Vector3::Dot(face, n), 0.0f) << "triangle " << i / 3;
        }
        EXPECT_EQ(degenerate, 0);
    }
}

TEST(RenderPrimitiveMesh, SizesFollowThePrimitiveConventions) {
    for (const MeshCase& c : kMeshes)
    for (MeshDetail detail : {MeshDetail::High, MeshDetail::Low}) {
        MeshData m = BuildPrimitiveMesh(c.kind, detail);
        SCOPED_TRACE(std::string(PrimitiveKindName(c.kind)) + (detail == MeshDetail::Low ? " low" : " high"));
        // Starts inside out so that the first vertex replaces both bounds.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : m.vertices) {
            lo = Vector3::Min(lo, v.position);
            hi = Vector3::Max(hi, v.position);
            // The radius is taken from the local origin; a box corner, for example, lies about
            // 0.866 away.
            EXPECT_LE(v.position.magnitude(), m.boundingRadius + 1e-4f);
            EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(hi[axis], c.halfExtent[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(lo[axis], -c.halfExtent[axis], 1e-4f) << "axis " << axis;
        }
    }
}

TEST(RenderPrimitiveMesh, LowDetailHasFewerTrianglesForRoundShapesOnly) {
    for (const MeshCase& c : kMeshes) {
        size_t high = BuildPrimitiveMesh(c.kind, MeshDetail::High).indices.size();
        size_t low = BuildPrimitiveMesh(c.kind, MeshDetail::Low).indices.size();
        bool round = c.kind == PrimitiveKind::Sphere || c.kind == PrimitiveKind::Cylinder || c.kind == PrimitiveKind::Capsule;
        // Round shapes must at least halve their index count, while flat-sided ones gain nothing
        // from fewer segments and keep theirs.
        if (round) EXPECT_LE(low * 2, high) << PrimitiveKindName(c.kind);
        else EXPECT_EQ(low, high) << PrimitiveKindName(c.kind);
    }
}

TEST(RenderPrimitiveMesh, NamesParseBackAndUnknownNamesAreRefused) {
    for (const MeshCase& c : kMeshes) EXPECT_EQ(ParsePrimitiveKind(PrimitiveKindName(c.kind)), c.kind);
    // Cube is a second name for Box. Matching is case sensitive, and a refused name gives an empty
    // optional.
    EXPECT_EQ(ParsePrimitiveKind("Cube"), PrimitiveKind::Box);
    EXPECT_FALSE(ParsePrimitiveKind("box").has_value());
    EXPECT_FALSE(ParsePrimitiveKind("").has_value());
    EXPECT_FALSE(ParsePrimitiveKind("Count").has_value());
}

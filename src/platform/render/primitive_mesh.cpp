/*
 * Builds the vertices and 16-bit indices of the built-in meshes and maps their names to kinds.
 * Flat faces go through AddQuad or AddCap, while round sides are rows of vertices from AddRing
 * joined by StitchRings. All of them leave the winding to AddTriangle, so callers supply an
 * outward direction and need not order corners. Each builder also sets a bounding radius around
 * the mesh's origin, which must be updated if its dimensions change.
 */
#include "platform/render/primitive_mesh.h"

#include <cmath>

namespace engine {
namespace {

// Low-poly on purpose: clear facets read better from the game's high camera.
struct Tessellation {
    int segments = 16;  // around the vertical axis
    int rings = 10;     // pole to pole on round ends (even)
};

// Low gives steps of 45 degrees around and 30 from pole to pole; any other detail gives 22.5 and
// 18.
Tessellation ForDetail(MeshDetail detail) {
    return detail == MeshDetail::Low ? Tessellation{8, 6} : Tessellation{16, 10};
}

// Returns the new vertex's index. Being 16-bit, it limits a mesh to 65536 vertices; the largest
// here, the detailed capsule, has 12 rings of 17, or 204.
uint16_t AddVertex(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<uint16_t>(m.vertices.size() - 1);
}

// Adds a triangle, ordered so that its face normal agrees with `outward`.
void AddTriangle(MeshData& m, uint16_t a, uint16_t b, uint16_t c, Vector3 outward) {
    Vector3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    Vector3 face = Vector3::Cross(pb - pa, pc - pa);
    // Swapping two corners reverses the face. A triangle with no area has a zero dot product and
    // keeps its order.
    if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// `u` and `v` are half edges, so the quad spans twice their length. Its four vertices are its own,
// which keeps the normal flat and the texture whole on each face.
void AddQuad(MeshData& m, Vector3 centre, Vector3 u, Vector3 v, Vector3 normal) {
    uint16_t i0 = AddVertex(m, centre - u - v, normal, {0, 0});
    uint16_t i1 = AddVertex(m, centre + u - v, normal, {1, 0});
    uint16_t i2 = AddVertex(m, centre + u + v, normal, {1, 1});
    uint16_t i3 = AddVertex(m, centre - u + v, normal, {0, 1});
    AddTriangle(m, i0, i1, i2, normal);
    AddTriangle(m, i0, i2, i3, normal);
}

MeshData Box() {
    MeshData m;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int a = 0; a < 3; ++a) {
        // The other two axes follow in rotation: for a = 1 (up), u is forward and v is right. The
        // half lengths make a cube of edge 1.
        Vector3 n = axes[a], u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
        AddQuad(m, n * 0.5f, u, v, n);
        AddQuad(m, n * -0.5f, u, v, -n);
    }
    // Distance from the centre to a corner at (0.5, 0.5, 0.5), about 0.866.
    m.boundingRadius = std::sqrt(3.0f) * 0.5f;
    return m;
}

// A ring of smooth side vertices at height y with radius r; normals lean by ny.
void AddRing(MeshData& m, int segments, float y, float r, float ny, float v) {
    // One vertex more than there are segments: the last lies where the first does but has u = 1
    // instead of 0, so the texture does not run backwards across the final segment.
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * Mathf::PI * s / segments;
        Vector3 dir{std::cos(a), 0, std::sin(a)};
        // The horizontal part shrinks as ny grows, keeping unit length; max guards the root
        // against a slightly negative value from rounding.
        Vector3 n = Vector3{dir.x * std::sqrt(std::max(0.0f, 1 - ny * ny)), ny, dir.z * std::sqrt(std::max(0.0f, 1 - ny * ny))};
        AddVertex(m, {dir.x * r, y, dir.z * r}, n.normalized(), {static_cast<float>(s) / segments, v});
    }
}

// Joins ring `lower` to ring `upper` (indices of their first vertices).
void StitchRings(MeshData& m, int segments, uint16_t lower, uint16_t upper) {
    // Both rings must come from AddRing with this same segment count, since matching vertices are
    // found by equal steps from each start.
    for (int s = 0; s < segments; ++s) {
        uint16_t a = static_cast<uint16_t>(lower + s), b = static_cast<uint16_t>(lower + s + 1);
        uint16_t c = static_cast<uint16_t>(upper + s), d = static_cast<uint16_t>(upper + s + 1);
        // The normals of two opposite corners average to a direction out of this patch, which is
        // enough for AddTriangle to choose the winding.
        Vector3 out = (m.vertices[a].normal + m.vertices[d].normal) * 0.5f;
        // At a pole the whole ring sits on one point, so the patch has three distinct corners and
        // needs only one triangle.
        if (m.vertices[a].position == m.vertices[b].position) {  // pole below
            AddTriangle(m, a, d, c, out);
        } else if (m.vertices[c].position == m.vertices[d].position) {  // pole above
            AddTriangle(m, a, b, c, out);
        } else {
            AddTriangle(m, a, b, d, out);
            AddTriangle(m, a, d, c, out);
        }
    }
}

// The rim gets new vertices instead of reusing the side's, because they carry the cap's flat
// normal; sharing them would shade the edge as if it were rounded.
void AddCap(MeshData& m, int segments, float y, float r, Vector3 n) {
    uint16_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    uint16_t first = static_cast<uint16_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * Mathf::PI * s / segments;
        // Maps the rim to a circle of radius 0.5 around the texture's middle.
        AddVertex(m, {std::cos(a) * r, y, std::sin(a) * r}, n, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int s = 0; s < segments; ++s)
        AddTriangle(m, centre, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + s + 1), n);
}

// Stands 2 high and 1 across, centred on the origin.
MeshData Cylinder(Tessellation t) {
    MeshData m;
    uint16_t lower = static_cast<uint16_t>(m.vertices.size());
    AddRing(m, t.segments, -1.0f, 0.5f, 0.0f, 0.0f);
    uint16_t upper = static_cast<uint16_t>(m.vertices.size());
    AddRing(m, t.segments, 1.0f, 0.5f, 0.0f, 1.0f);
    StitchRings(m, t.segments, lower, upper);
    AddCap(m, t.segments, 1.0f, 0.5f, Vector3::up());
    AddCap(m, t.segments, -1.0f, 0.5f, Vector3::down());
    // From the centre to the rim: 1 up and 0.5 out, about 1.118.
    m.boundingRadius = std::sqrt(1.0f + 0.25f);
    return m;
}

// Sphere of radius r whose upper half is lifted by `stretch` and lower half
// lowered by it: a sphere for 0, a capsule otherwise.
MeshData RoundBody(Tessellation t, float r, float stretch) {
    MeshData m;
    const int rings = t.rings + (t.rings % 2);  // even: an equator ring to split at
    const int segs = t.segments;
    uint16_t previous = 0;
    for (int i = 0; i <= rings; ++i) {
        // With 10 rings, i = 0 is the bottom pole, 5 the equator and 10 the top.
        float phi = Mathf::PI * i / rings - Mathf::PI / 2;  // -90 .. 90 degrees
        float ny = std::sin(phi);
        float y = ny * r;
        float v = static_cast<float>(i) / rings;
        // Rings is at least 6 here, so i is above 0 and `previous` already names a real ring.
        if (stretch > 0 && i == rings / 2) {
            // Equator: two rings, the straight part of the capsule between them.
            uint16_t low = static_cast<uint16_t>(m.vertices.size());
            AddRing(m, segs, -stretch, r, 0.0f, v);
            StitchRings(m, segs, previous, low);
            uint16_t high = static_cast<uint16_t>(m.vertices.size());
            AddRing(m, segs, stretch, r, 0.0f, v);
            StitchRings(m, segs, low, high);
            previous = high;
            continue;
        }
        // The equator of a capsule was handled above, so any ring left belongs wholly to the lower
        // or the upper half.
        float offset = stretch > 0 ? (i < rings / 2 ? -stretch : stretch) : 0.0f;
        uint16_t ring = static_cast<uint16_t>(m.vertices.size());
        // The cosine of a rounded 90 degrees is not quite 0, and StitchRings recognises a pole by
        // its vertices having equal positions.
        float ringRadius = (i == 0 || i == rings) ? 0.0f : std::cos(phi) * r;  // exact poles
        AddRing(m, segs, y + offset, ringRadius, ny, v);
        if (i > 0) StitchRings(m, segs, previous, ring);
        previous = ring;
    }
    // Reaches the poles: 0.5 for the sphere, and 0.5 + 0.5 = 1 for the capsule, which is thus 2
    // high.
    m.boundingRadius = r + stretch;
    return m;
}

// A grid rather than one quad: lighting is worked out per vertex, and a
// floor needs vertices inside it for that to stay smooth.
MeshData Plane() {
    constexpr int kCells = 10;
    MeshData m;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x) {
            float u = static_cast<float>(x) / kCells, v = static_cast<float>(z) / kCells;
            // Covers -5 to 5 on x and z, with the texture stretched once over the whole plane.
            AddVertex(m, {-5.0f + 10.0f * u, 0, -5.0f + 10.0f * v}, Vector3::up(), {u, v});
        }
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            // Rows are 11 vertices long, one more than the cells. Cell x = 3, z = 2 uses 25 and
            // 26, and 36 and 37 in the next row.
            uint16_t i0 = static_cast<uint16_t>(z * (kCells + 1) + x), i1 = static_cast<uint16_t>(i0 + 1);
            uint16_t i2 = static_cast<uint16_t>(i0 + kCells + 1), i3 = static_cast<uint16_t>(i2 + 1);
            AddTriangle(m, i0, i1, i3, Vector3::up());
            AddTriangle(m, i0, i3, i2, Vector3::up());
        }
    // A corner is at (5, 0, 5), about 7.07 from the centre.
    m.boundingRadius = std::sqrt(50.0f);
    return m;
}

MeshData Quad() {
    MeshData m;
    // One-sided: the single face points along back.
    AddQuad(m, Vector3::zero(), Vector3::right() * 0.5f, Vector3::up() * 0.5f, Vector3::back());
    m.boundingRadius = std::sqrt(0.5f);
    return m;
}

}  // namespace

const char* PrimitiveKindName(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Box: return "Box";
        case PrimitiveKind::Sphere: return "Sphere";
        case PrimitiveKind::Cylinder: return "Cylinder";
        case PrimitiveKind::Capsule: return "Capsule";
        case PrimitiveKind::Plane: return "Plane";
        case PrimitiveKind::Quad: return "Quad";
        case PrimitiveKind::Count: break;
    }
    // Reached for Count or a value outside the enum.
    return "?";
}

// Matches case exactly and has no log of its own; callers choose the fallback. The loop reads the
// names from PrimitiveKindName, so a new kind placed before Count becomes parseable once it has a
// case there.
std::optional<PrimitiveKind> ParsePrimitiveKind(std::string_view name) {
    if (name == "Cube") return PrimitiveKind::Box;
    for (int k = 0; k < static_cast<int>(PrimitiveKind::Count); ++k)
        if (name == PrimitiveKindName(static_cast<PrimitiveKind>(k))) return static_cast<PrimitiveKind>(k);
    return std::nullopt;
}

// Detail changes only the sphere, cylinder and capsule. A kind without a case yields a Box, so the
// result is never empty.
MeshData BuildPrimitiveMesh(PrimitiveKind kind, MeshDetail detail) {
    Tessellation t = ForDetail(detail);
    switch (kind) {
        case PrimitiveKind::Box: return Box();
        case PrimitiveKind::Sphere: return RoundBody(t, 0.5f, 0.0f);
        case PrimitiveKind::Cylinder: return Cylinder(t);
        case PrimitiveKind::Capsule: return RoundBody(t, 0.5f, 0.5f);
        case PrimitiveKind::Plane: return Plane();
        case PrimitiveKind::Quad: return Quad();
        case PrimitiveKind::Count: break;
    }
    return Box();
}

}  // namespace engine

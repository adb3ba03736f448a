#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DetourNavMeshQuery.h"
#include "nav_test_floor.h"
#include "platform/nav/nav_straight_path.h"

using namespace engine;
using navtest::Box;
using navtest::ShopFloor;

namespace {

struct Lcg {
    uint32_t state = 2024u;
    float Next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

NavGeometry Maze(float shift) {
    NavGeometry g = ShopFloor();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            g.AddObstacleBox(Box({-12.0f + 8.0f * col + shift, 0.75f, -10.0f + 8.0f * row}, {2, 1.5f, 3}, 20.0f * row));
    g.AddObstacleBox(Box({0, 0.5f, 14}, {16, 1, 1.5f}, 10.0f));
    return g;
}

struct Straight {
    float verts[8 * 3];
    unsigned char flags[8];
    dtPolyRef refs[8];
    int count = 0;
    dtStatus status = 0;
    bool operator==(const Straight& o) const {
        return status == o.status && count == o.count && std::memcmp(verts, o.verts, sizeof(float) * 3 * count) == 0 &&
               std::memcmp(flags, o.flags, count) == 0 && std::memcmp(refs, o.refs, sizeof(dtPolyRef) * count) == 0;
    }
};

// Walks random corridors of `mesh` and asks both for the straight path from points along the way,
// the same agents' remembered ends reused from corridor to corridor.
void ExpectSameAsDetour(const NavMesh& mesh, NavStraightPath& ours, std::vector<NavStraightPath::End>& ends,
                        const char* what) {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    ASSERT_TRUE(dtStatusSucceed(query->init(mesh.detour(), 2048)));
    ours.Reset(mesh.detour(), query);
    Lcg rng;
    int corners = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const NavMeshHit from = mesh.SamplePosition({rng.Next(-18, 18), 0, rng.Next(-18, 18)}, {2, 2, 2});
        const NavMeshHit to = mesh.SamplePosition({rng.Next(-18, 18), 0, rng.Next(-18, 18)}, {2, 2, 2});
        if (!from.hit || !to.hit) continue;
        const float a[3] = {from.position.x, from.position.y, from.position.z};
        // Every other end off the mesh, as asked, for the clamp onto the last polygon.
        const float b[3] = {to.position.x + (trial % 2 ? 0.0f : 1.3f), to.position.y + 0.2f, to.position.z};
        dtPolyRef path[256];
        int n = 0;
        query->findPath(from.polygon, to.polygon, a, b, &mesh.filter(), path, &n, 256);
        ASSERT_GT(n, 0);
        for (int max : {1, 2, 4, 8}) {
            Straight want, got;
            want.status = query->findStraightPath(a, b, path, n, want.verts, want.flags, want.refs, &want.count, max);
            got.status = ours.Find(a, b, path, n, got.verts, got.flags, got.refs, &got.count, max,
                                   ends[trial]);
            ASSERT_EQ(got, want) << what << ", corridor " << trial << " of " << n << " polygons, up to " << max;
            corners += want.count;
        }
    }
    EXPECT_GT(corners, 300) << what << ": the corridors should turn corners";
    dtFreeNavMeshQuery(query);
}

}  // namespace

// The same points, flags and polygons as Detour's, on one tile and across tile borders; after the
// mesh is replaced, nothing remembered of the old one (portals, clamped ends) may show.
TEST(NavStraightPath, SameAsDetoursOnOneTileTilesAndAfterARebuild) {
    NavBuildSettings tiles;
    tiles.tileSize = 64;
    struct Case {
        const char* name;
        float shift;
        NavBuildSettings settings;
    };
    const Case cases[] = {{"one tile", 0.0f, {}}, {"tiles", 0.0f, tiles}, {"obstacles moved", 2.5f, {}}};
    NavStraightPath ours;
    std::vector<NavStraightPath::End> ends(60);  // one an agent, each kept from mesh to mesh
    NavMesh mesh;
    for (const Case& c : cases) {
        ASSERT_EQ(mesh.Build(Maze(c.shift), c.settings), NavBuildStatus::Ok) << c.name;
        ExpectSameAsDetour(mesh, ours, ends, c.name);
    }
}

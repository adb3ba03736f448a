#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "nav_test_floor.h"
#include "platform/log.h"

using namespace engine;
using navtest::Box;
using navtest::FootprintDistance;
using navtest::kClearance;
using navtest::ShopFloor;

namespace {

// Works as a scope guard: the destructor also runs when a failed ASSERT returns early, so the echo
// comes back on for later tests.
struct QuietLog {
    QuietLog() { LogStream::SetEcho(false); }
    ~QuietLog() { LogStream::SetEcho(true); }
};

// Sums the straight legs between neighbouring corners. Starting at index 1 makes an empty or
// one-corner path 0 long.
float PathLength(const std::vector<Vector3>& corners) {
    float len = 0;
    for (size_t i = 1; i < corners.size(); ++i) len += Vector3::Distance(corners[i - 1], corners[i]);
    return len;
}

}  // namespace

TEST(NavMeshBuild, ShopFloorBuildsOneTileAtFloorHeight) {
    struct Case {
        const char* name;
        NavGeometry geometry;
        float top;
    };
    NavGeometry plane;  // a flat floor of no thickness
    plane.AddFloorBox(Box({0, 0, 0}, {40, 0, 40}));
    // The centre at 0.3 plus half of 0.47 puts the top at 0.535, the height in the case table.
    NavGeometry raised;  // a stage whose top is not on a cell boundary
    raised.AddFloorBox(Box({0, 0.3f, 0}, {40, 0.47f, 40}));
    NavGeometry triangles;
    // The two triangles share a diagonal and are wound in opposite directions, so floor has to be
    // accepted whichever way its winding faces. The sampled point (3, -7) lies in the first one.
    triangles.AddFloorTriangle({-20, 0, -20}, {20, 0, -20}, {20, 0, 20});
    triangles.AddFloorTriangle({-20, 0, -20}, {-20, 0, 20}, {20, 0, 20});
    const std::vector<Case> cases = {
        {"slab", ShopFloor(), 0.0f}, {"plane", plane, 0.0f}, {"raised", raised, 0.535f}, {"triangles", triangles, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMesh mesh;
        ASSERT_EQ(mesh.Build(c.geometry), NavBuildStatus::Ok);
        EXPECT_TRUE(mesh.valid());
        EXPECT_EQ(mesh.tileCount(), 1);
        EXPECT_GT(mesh.polygonCount(), 0);
        const NavMeshHit hit = mesh.SamplePosition({3, c.top, -7}, {0.5f, 1, 0.5f});
        ASSERT_TRUE(hit.hit);
        EXPECT_NEAR(hit.position.x, 3, 1e-4);
        EXPECT_NEAR(hit.position.z, -7, 1e-4);
        EXPECT_NEAR(hit.position.y, c.top, 0.05f);  // within one cell height
        // The floor's rim, one agent radius wide, is not walkable.
        EXPECT_FALSE(mesh.SamplePosition({19.8f, c.top, 0}, {0.1f, 1, 0.1f}).hit);
    }
    // Holds the slab's height to 0.001, far tighter than the 0.05 allowed in the loop.
    NavMesh slab;
    ASSERT_EQ(slab.Build(ShopFloor()), NavBuildStatus::Ok);
    EXPECT_NEAR(slab.SamplePosition({3, 0, -7}, {0.5f, 1, 0.5f}).position.y, 0.0f, 0.001f);
}

TEST(NavMeshBuild, BadInputGivesStatusAndKeepsTheOldMesh) {
    QuietLog quiet;
    struct Case {
        const char* name;
        NavGeometry geometry;
        NavBuildSettings settings;
        NavBuildStatus expected;
    };
    NavBuildSettings zeroCell;
    zeroCell.cellSize = 0;
    NavBuildSettings flatSlope;
    flatSlope.agentMaxSlope = 90;
    NavBuildSettings negativeTiles;
    negativeTiles.tileSize = -4;
    NavGeometry steep;  // a 60-degree ramp only
    steep.AddFloorTriangle({0, 0, 0}, {10, 0, 0}, {0, 17.3f, 10});
    NavGeometry far = ShopFloor();  // a box at 1e18 used to overflow the grid size
    far.AddFloorBox(Box({1e18f, 0, 1e18f}, {2, 0.1f, 2}));
    // The floor here is ordinary. An obstacle far below it is enough to make the build too large.
    NavGeometry farDown = ShopFloor();
    farDown.AddObstacleBox(Box({0, -1e18f, 0}, {2, 2, 2}));
    NavGeometry infinite = ShopFloor();
    infinite.AddFloorBox(Box({std::numeric_limits<float>::infinity(), 0, 0}, {2, 0.1f, 2}));
    NavGeometry covered = ShopFloor();
    // The obstacle is 41 wide over a 40 wide floor and spans y = 0 to 1, so no walkable rim is
    // left.
    covered.AddObstacleBox(Box({0, 0.5f, 0}, {41, 1, 41}));
    const std::vector<Case> cases = {
        {"empty", NavGeometry{}, {}, NavBuildStatus::NoFloor},
        {"zero cell", ShopFloor(), zeroCell, NavBuildStatus::BadSettings},
        {"flat slope limit", ShopFloor(), flatSlope, NavBuildStatus::BadSettings},
        {"negative tile size", ShopFloor(), negativeTiles, NavBuildStatus::BadSettings},
        {"too steep", steep, {}, NavBuildStatus::NoFloor},
        {"all carved", covered, {}, NavBuildStatus::NoFloor},
        {"floor box at 1e18", far, {}, NavBuildStatus::TooLarge},
        {"obstacle 1e18 below", farDown, {}, NavBuildStatus::TooLarge},
        {"infinite floor box", infinite, {}, NavBuildStatus::TooLarge},
    };
    // One good mesh is carried through all the cases. Each failed build must leave it valid and
    // its version unchanged, so the version is read before the loop.
    NavMesh mesh;
    ASSERT_EQ(mesh.Build(ShopFloor()), NavBuildStatus::Ok);
    const uint32_t version = mesh.version();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mesh.Build(c.geometry, c.settings), c.expected);
        EXPECT_FALSE(mesh.lastError().empty());
        EXPECT_TRUE(mesh.valid());
        EXPECT_EQ(mesh.version(), version);
    }
}

TEST(NavMeshBuild, ObstaclesCarveTheirFootprintPlusTheAgentRadius) {
    // A tall machine, a crate lower than the climb height, and a counter turned 45 degrees.
    const NavBox machine = Box({-8, 1, 0}, {2, 2, 2});
    const NavBox crate = Box({0, 0.1f, 0}, {2, 0.2f, 2});
    const NavBox counter = Box({8, 0.5f, 0}, {4, 1, 1}, 45);
    NavGeometry g = ShopFloor();
    for (const NavBox& b : {machine, crate, counter}) g.AddObstacleBox(b);
    NavMesh mesh;
    ASSERT_EQ(mesh.Build(g), NavBuildStatus::Ok);
    for (const NavBox& b : {machine, crate, counter}) {
        SCOPED_TRACE(b.center.x);
        // No mesh point within the footprint grown by most of the radius.
        for (float dx = -3; dx <= 3; dx += 0.25f)
            for (float dz = -3; dz <= 3; dz += 0.25f) {
                // The grid reaches 3 units either side of the centre in steps of 0.25. Only x and
                // z are used, since the sample is taken at floor height.
                const Vector3 p = b.center + Vector3{dx, 0, dz};
                const NavMeshHit hit = mesh.SamplePosition({p.x, 0, p.z}, {0.05f, 1, 0.05f});
                // A miss is fine here, as carved ground has no mesh. Only points that do hit must
                // keep their distance.
                if (hit.hit) {
                    EXPECT_GE(FootprintDistance(b, hit.position), kClearance) << dx << "," << dz;
                }
            }
        // The nearest point to the centre lies beside the box, not on it.
        const NavMeshHit near = mesh.SamplePosition({b.center.x, 0, b.center.z}, {4, 2, 4});
        ASSERT_TRUE(near.hit);
        EXPECT_GE(FootprintDistance(b, near.position), kClearance);
        // The upper limit catches carving that takes too much: the agent radius is 0.5, so the
        // nearest floor should be at most 0.7 from the footprint.
        EXPECT_LE(FootprintDistance(b, near.position), 0.7f);
        // The crate's top is at 0.2, so a point standing on it would fail this.
        EXPECT_NEAR(near.position.y, 0, 0.1);
    }
    // The 45-degree counter leaves its corners' diagonals open: 1.5 units out along its short axis is floor.
    const Vector3 side = counter.center + counter.rotation * Vector3{0, 0, 1.5f};
    EXPECT_TRUE(mesh.SamplePosition({side.x, 0, side.z}, {0.05f, 1, 0.05f}).hit);
}

// Samples are remembered per mesh: a mesh built again over changed geometry, or cleared, must not
// answer from the one before.
TEST(NavMeshBuild, SampleAnswersForTheMeshAsItIsNow) {
    const Vector3 p{2, 0, 3};
    const Vector3 ext{0.05f, 1, 0.05f};
    NavGeometry carved = ShopFloor();
    carved.AddObstacleBox(Box({2, 1, 3}, {2, 2, 2}));
    NavMesh mesh;
    ASSERT_EQ(mesh.Build(ShopFloor()), NavBuildStatus::Ok);
    ASSERT_TRUE(mesh.SamplePosition(p, ext).hit);
    ASSERT_TRUE(mesh.SamplePosition(p, ext).hit);  // asked again: the remembered answer
    ASSERT_EQ(mesh.Build(carved), NavBuildStatus::Ok);
    EXPECT_FALSE(mesh.SamplePosition(p, ext).hit);
    // Another box around the same point is another question.
    const NavMeshHit wide = mesh.SamplePosition(p, {4, 1, 4});
    ASSERT_TRUE(wide.hit);
    EXPECT_GE(FootprintDistance(Box({2, 1, 3}, {2, 2, 2}), wide.position), kClearance);
    mesh.Clear();
    EXPECT_FALSE(mesh.SamplePosition(p, {4, 1, 4}).hit);
    ASSERT_EQ(mesh.Build(ShopFloor()), NavBuildStatus::Ok);
    const NavMeshHit back = mesh.SamplePosition(p, ext);
    ASSERT_TRUE(back.hit);
    EXPECT_NEAR(back.position.x, 2, 1e-4);
    EXPECT_NEAR(back.position.z, 3, 1e-4);
}

TEST(NavMeshBuild, TiledBuildFindsTheSamePathAsOneTile) {
    NavGeometry g = ShopFloor();
    // The wall ends at z = 12 and z = -12, so the direct 12 units become at least twice sqrt(36 +
    // 144), about 26.8.
    g.AddObstacleBox(Box({0, 1, 0}, {2, 2, 24}));  // a wall across the middle
    NavMesh single;
    NavMesh tiled;
    NavBuildSettings tiles;
    tiles.tileSize = 64;
    ASSERT_EQ(single.Build(g), NavBuildStatus::Ok);
    ASSERT_EQ(tiled.Build(g, tiles), NavBuildStatus::Ok);
    // 400 / 64 is 6.25, rounded up to 7 tiles a side, and 7 * 7 = 49.
    EXPECT_EQ(tiled.tileCount(), 49);  // 400 cells a side in tiles of 64
    std::vector<Vector3> a, b;
    ASSERT_EQ(single.CalculatePath({-6, 0, 0}, {6, 0, 0}, a), NavPathStatus::Complete);
    ASSERT_EQ(tiled.CalculatePath({-6, 0, 0}, {6, 0, 0}, b), NavPathStatus::Complete);
    // Round the wall's end: at least the detour's length, and both builds agree.
    EXPECT_GT(PathLength(a), 2 * std::sqrt(36.0f + 144.0f) - 0.1f);
    EXPECT_NEAR(PathLength(a), PathLength(b), 0.3f);
}

TEST(NavMeshBuild, UnreachableTargetGivesPartialPath) {
    NavGeometry g = ShopFloor();
    // The island starts at x = 25 and the shop floor ends at x = 20, which leaves 5 units without
    // floor.
    g.AddFloorBox(Box({30, -0.05f, 0}, {10, 0.1f, 10}));  // an island beyond a gap
    NavMesh mesh;
    ASSERT_EQ(mesh.Build(g), NavBuildStatus::Ok);
    std::vector<Vector3> corners;
    EXPECT_EQ(mesh.CalculatePath({0, 0, 0}, {30, 0, 0}, corners), NavPathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    EXPECT_LT(corners.back().x, 20);
    // The island target has mesh under it and gives a partial path. This one is 80 units past the
    // floor's edge, with no mesh near, and gives no path at all.
    EXPECT_EQ(mesh.CalculatePath({0, 0, 0}, {0, 0, 100}, corners), NavPathStatus::Invalid);
}

TEST(NavGeometry, GroundHullOfTurnedBox) {
    Vector3 c[8];
    // Seen from above, the top and bottom corners coincide, so eight points must reduce to a hull
    // of four, each sqrt(1 + 1) from the centre.
    Box({1, 0, 2}, {2, 1, 2}, 45).Corners(c);
    const std::vector<Vector2> hull = GroundHull(c, 8);
    ASSERT_EQ(hull.size(), 4u);
    const float r = std::sqrt(2.0f);
    for (Vector2 p : hull) EXPECT_NEAR(Vector2::Distance(p, {1, 2}), r, 1e-4);
    EXPECT_EQ(GroundHull(c, 1).size(), 1u);
}

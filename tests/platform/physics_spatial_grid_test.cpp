#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "platform/physics/spatial_grid.h"

using namespace engine;

namespace {

using PairSet = std::set<std::pair<int, int>>;

// Takes the full size, not half extents: size 1 around 0.5 covers 0 to 1.
Bounds Box(Vector3 c, Vector3 size) { return Bounds(c, size); }

// Besides collecting, it checks two rules of the walk: the smaller id comes first, and a pair is
// given once even when its boxes share several cells.
PairSet GridPairs(const SpatialGrid& g) {
    PairSet out;
    g.ForEachPair([&](int a, int b) {
        EXPECT_LT(a, b);
        EXPECT_TRUE(out.insert({a, b}).second) << "pair reported twice: " << a << "," << b;
    });
    return out;
}

// Reads the bounds back from the grid, so after a move it compares what the grid now holds. Ids
// are ordered by min and max because reused ids can stand in the list out of order.
PairSet BrutePairs(const SpatialGrid& g, const std::vector<int>& ids) {
    PairSet out;
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = i + 1; j < ids.size(); ++j)
            if (g.BoundsOf(ids[i]).Intersects(g.BoundsOf(ids[j])))
                out.insert({std::min(ids[i], ids[j]), std::max(ids[i], ids[j])});
    return out;
}

}  // namespace

TEST(PhysicsSpatialGrid, TouchingCountsAndCellBordersAreExact) {
    SpatialGrid g(1.0f);
    int a = g.Add(Box({0.5f, 0.5f, 0.5f}, {1, 1, 1}));  // [0,1]
    int b = g.Add(Box({1.5f, 0.5f, 0.5f}, {1, 1, 1}));  // [1,2], shares the face x = 1
    int c = g.Add(Box({3.5f, 0.5f, 0.5f}, {1, 1, 1}));
    EXPECT_EQ(GridPairs(g), (PairSet{{a, b}}));

    std::vector<int> found;
    g.Query(Box({2.5f, 0.5f, 0.5f}, {1, 1, 1}), found);  // [2,3] touches b and c
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<int>{b, c}));

    // c now covers 2 to 3 and meets b at x = 2. The pair has to appear without c being added
    // again.
    g.Move(c, Box({2.5f, 0.5f, 0.5f}, {1, 1, 1}));
    EXPECT_EQ(GridPairs(g), (PairSet{{a, b}, {b, c}}));
    g.Remove(b);
    EXPECT_FALSE(g.Contains(b));
    EXPECT_EQ(GridPairs(g), PairSet{});
    EXPECT_EQ(g.Count(), 2);
    int d = g.Add(Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(d, b) << "ids are reused";
    // This takes out the box just added as d, since d was given b's old id.
    g.Remove(b);
    g.Remove(b);  // twice: ignored
    // An id that was never handed out is ignored, just like one already removed.
    g.Remove(99);
    EXPECT_EQ(g.Count(), 2);
}

TEST(PhysicsSpatialGrid, MatchesBruteForceWithMovesRemovalsAndLargeProxies) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-20, 20), small(0.1f, 2.5f);
    SpatialGrid g(1.5f, 32);
    std::vector<int> ids;
    // Heights are squeezed to -2 to 2 while x and z range over -20 to 20, so that the boxes crowd
    // into a layer and many of them meet.
    for (int i = 0; i < 400; ++i) ids.push_back(g.Add(Box({pos(rng), pos(rng) * 0.1f, pos(rng)}, {small(rng), small(rng), small(rng)})));
    ids.push_back(g.Add(Box({0, -0.5f, 0}, {60, 1, 60})));  // floor: large
    ids.push_back(g.Add(Box({5, 1, 0}, {0.5f, 2, 30})));    // wall: large
    for (int round = 0; round < 5; ++round) {
        // Compared before this round's changes, so rounds 1 to 4 check the state left by the round
        // before; the changes of the last round are covered by the queries further down.
        EXPECT_EQ(GridPairs(g), BrutePairs(g, ids)) << "round " << round;
        for (int k = 0; k < 60; ++k) {
            int id = ids[rng() % (ids.size() - 2)];
            g.Move(id, Box({pos(rng), pos(rng) * 0.1f, pos(rng)}, {small(rng), small(rng), small(rng)}));
        }
        size_t victim = rng() % (ids.size() - 2);
        g.Remove(ids[victim]);
        // The list has to drop the id as well, or the brute-force loop would ask for the bounds of
        // a removed box.
        ids.erase(ids.begin() + victim);
        // Adding right after a removal puts a reused id back into play, with new bounds.
        ids.push_back(g.Add(Box({pos(rng), 0, pos(rng)}, {small(rng), small(rng), small(rng)})));
    }
    for (int q = 0; q < 100; ++q) {
        Bounds area = Box({pos(rng), pos(rng) * 0.1f, pos(rng)}, {small(rng) * 3, small(rng), small(rng) * 3});
        std::vector<int> found;
        g.Query(area, found);
        std::sort(found.begin(), found.end());
        std::vector<int> expect;
        for (int id : ids)
            if (g.BoundsOf(id).Intersects(area)) expect.push_back(id);
        std::sort(expect.begin(), expect.end());
        EXPECT_EQ(found, expect) << "query " << q;
    }
    // An area wider than the whole grid walks the proxies instead of the cells.
    std::vector<int> all;
    g.Query(Box({0, 0, 0}, {1e6f, 1e6f, 1e6f}), all);
    // The area covers each box, so a count that differs means one was lost or given twice.
    EXPECT_EQ(all.size(), ids.size());
}

TEST(PhysicsSpatialGrid, BadCellSizeAndFarCoordinatesDoNotBreak) {
    SpatialGrid g(0.0f);  // logs and falls back to 1
    EXPECT_EQ(g.CellSize(), 1.0f);
    int a = g.Add(Box({1e9f, 0, 0}, {1, 1, 1}));
    // Near 1e9 neighbouring floats are 64 apart, so this is the next x that can be stored after
    // a's. Half sizes of 0.5 or 1 vanish in rounding, which leaves a and c on the same x and b
    // apart from both.
    int b = g.Add(Box({1e9f + 64, 0, 0}, {1, 1, 1}));  // same clamped border cell, still told apart
    int c = g.Add(Box({1e9f, 0, 0}, {2, 2, 2}));
    EXPECT_EQ(GridPairs(g), (PairSet{{a, c}}));
    (void)b;
}

// Moving a proxy to other cells touches only the cells it leaves or enters; they must end up as
// re-filing from scratch leaves them (Remove then Add gives the same id back), so queries list the
// same ids in the same order. Small nudges keep most cells; some moves grow a proxy into a large one and back.
TEST(PhysicsSpatialGrid, MovesFileLikeRemoveAndAdd) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-6, 6), nudge(-0.9f, 0.9f), small(0.2f, 2.5f);
    SpatialGrid moved(1.0f, 16), refiled(1.0f, 16);
    std::vector<Bounds> boxes;
    for (int i = 0; i < 120; ++i) {
        boxes.push_back(Box({pos(rng), pos(rng) * 0.3f, pos(rng)}, {small(rng), small(rng), small(rng)}));
        ASSERT_EQ(moved.Add(boxes.back()), i);
        ASSERT_EQ(refiled.Add(boxes.back()), i);
    }
    for (int step = 0; step < 400; ++step) {
        const int id = static_cast<int>(rng() % boxes.size());
        Bounds b = boxes[id];
        b.center += Vector3{nudge(rng), nudge(rng) * 0.3f, nudge(rng)};
        if (step % 50 == 7) b.extents = {4, 1, 4};  // large
        else if (step % 50 == 8) b.extents = {0.5f, 0.5f, 0.5f};
        boxes[id] = b;
        moved.Move(id, b);
        if (refiled.CellsAre(id, b.min(), b.max())) {
            refiled.Move(id, b);  // same cells: nothing is re-filed
        } else {
            refiled.Remove(id);
            ASSERT_EQ(refiled.Add(b), id);
        }
        const Bounds area = Box({pos(rng), 0, pos(rng)}, {small(rng) * 2, 3, small(rng) * 2});
        std::vector<int> a, r;
        moved.Query(area, a);
        refiled.Query(area, r);
        ASSERT_EQ(a, r) << "step " << step;
    }
    EXPECT_EQ(GridPairs(moved), BrutePairs(moved, [] {
                  std::vector<int> ids(120);
                  for (int i = 0; i < 120; ++i) ids[i] = i;
                  return ids;
              }()));
}

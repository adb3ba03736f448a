/*
 * Checks the call that works out how to move one shape clear of another, given as a direction and
 * a distance for the first shape. A table of hand-worked poses pins exact answers, and a second
 * test covers near misses and bare contact. The random test has no expected values: it moves the
 * shape by the reported push and asks the separate overlap test whether the two still meet.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/physics/overlap.h"
#include "platform/physics/penetration.h"

using namespace engine;

namespace {

// h holds half extents, so {10, 0.5f, 10} gives a slab 20 wide and 1 tall. Leaving q out gives an
// axis-aligned box.
BoxShape Box(Vector3 c, Vector3 h, Quaternion q = Quaternion::identity()) { return {c, h, q}; }

struct PushCase {
    const char* name;
    Shape mover;
    // The order matters: with the same sphere and floor swapped, the expected normal turns from up
    // to down.
    Shape other;
    // Unit direction in which the mover has to travel to get out of the other shape.
    Vector3 normal;
    float depth;
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

const BoxShape kFloor = Box({0, -0.5f, 0}, {10, 0.5f, 10});  // top face at y = 0
const BoxShape kWall = Box({1.5f, 1, 0}, {0.5f, 1, 5});      // face towards -x at x = 1

}  // namespace

TEST(PhysicsPenetration, TableOfPushes) {
    // Depths follow from the poses. The sphere centre at x = 1.2 is 0.2 behind the wall face at x
    // = 1, so it needs 0.2 + 0.5 = 0.7 to come out. The capsule core at x = 0.9 is still 0.1 in
    // front, so it needs 0.5 - 0.1 = 0.4. Over the floor's edge at (10, 0) the core end is 0.3
    // away on both axes, a distance of 0.424, leaving about 0.076. Concentric spheres have no
    // direction of their own, so up is the agreed answer.
    const PushCase cases[] = {
        {"sphere sunk into a floor", Shape::Of(SphereShape{{0, 0.4f, 0}, 0.5f}), Shape::Of(kFloor), {0, 1, 0}, 0.1f},
        {"sphere centre inside a wall, nearest face -x", Shape::Of(SphereShape{{1.2f, 1, 0}, 0.5f}), Shape::Of(kWall),
         {-1, 0, 0}, 0.7f},
        {"standing capsule walking into a wall", Shape::Of(MakeCapsule({0.9f, 1, 0}, 2, 0.5f, Vector3::up())),
         Shape::Of(kWall), {-1, 0, 0}, 0.4f},
        {"capsule core deep in a wall", Shape::Of(MakeCapsule({1.1f, 1, 0}, 2, 0.5f, Vector3::up())),
         Shape::Of(kWall), {-1, 0, 0}, 0.6f},
        {"capsule on a floor corner edge", Shape::Of(CapsuleShape{{10.3f, 0.3f, 0}, {10.3f, 2, 0}, 0.5f}),
         Shape::Of(kFloor), Vector3(0.70710678f, 0.70710678f, 0), 0.5f - 0.3f * 1.41421356f},
        {"flat box sunk into a floor", Shape::Of(Box({3, 0.04f, 2}, {0.2f, 0.05f, 0.1f})), Shape::Of(kFloor),
         {0, 1, 0}, 0.01f},
        {"turned box on a floor pushes up", Shape::Of(Box({0, 0.1f, 0}, {0.5f, 0.2f, 0.5f},
                                                          Quaternion::AngleAxis(30, Vector3::up()))),
         Shape::Of(kFloor), {0, 1, 0}, 0.1f},
        {"floor against a sphere points down", Shape::Of(kFloor), Shape::Of(SphereShape{{0, 0.4f, 0}, 0.5f}),
         {0, -1, 0}, 0.1f},
        {"spheres overlapping sideways", Shape::Of(SphereShape{{1.5f, 0, 0}, 1}), Shape::Of(SphereShape{{0, 0, 0}, 1}),
         {1, 0, 0}, 0.5f},
        {"concentric spheres push up", Shape::Of(SphereShape{{0, 0, 0}, 1}), Shape::Of(SphereShape{{0, 0, 0}, 1}),
         {0, 1, 0}, 2.0f},
        {"capsule against a sphere at its side", Shape::Of(CapsuleShape{{0, 0, 0}, {0, 2, 0}, 0.5f}),
         Shape::Of(SphereShape{{0.8f, 1, 0}, 0.5f}), {-1, 0, 0}, 0.2f},
        {"parallel capsules side by side", Shape::Of(CapsuleShape{{0, 0, 0}, {0, 2, 0}, 0.5f}),
         Shape::Of(CapsuleShape{{0, 0, 0.9f}, {0, 2, 0.9f}, 0.5f}), {0, 0, -1}, 0.1f},
    };
    for (const PushCase& c : cases) {
        Penetration p = Penetrate(c.mover, c.other);
        // A miss ends the test here, as the normal and depth of a miss mean nothing.
        ASSERT_TRUE(p.hit) << c.name;
        ExpectNear(p.normal, c.normal, 2e-3f, c.name);
        EXPECT_NEAR(p.depth, c.depth, 1e-4f) << c.name;
    }
}

TEST(PhysicsPenetration, MissesAndTouches) {
    // The gap is 0.01: centre at 0.51, radius 0.5, floor at 0.
    EXPECT_FALSE(Penetrate(SphereShape{{0, 0.51f, 0}, 0.5f}, kFloor).hit);
    Penetration touching = Penetrate(SphereShape{{0, 0.5f, 0}, 0.5f}, kFloor);
    // Bare contact is a hit with zero depth, so callers can't take a hit to mean that there is
    // something to push.
    EXPECT_TRUE(touching.hit);
    EXPECT_FLOAT_EQ(touching.depth, 0.0f);
    ExpectNear(touching.point, {0, 0, 0}, 1e-6f, "touch point on the floor");
    EXPECT_FALSE(Penetrate(Box({0, 0.3f, 0}, {0.2f, 0.2f, 0.2f}), kFloor).hit);
    EXPECT_FALSE(Penetrate(CapsuleShape{{0, 0, 0}, {0, 2, 0}, 0.5f}, CapsuleShape{{1.1f, 0, 0}, {1.1f, 2, 0}, 0.5f}).hit);
}

// Pushing by the reported depth (plus a hair) always separates. Where the answer is exact (a sphere, or a
// capsule whose core stays outside the box) pushing by a little less leaves the shapes still meeting;
// face pushes of a buried capsule core and box-box pushes may overshoot, which resolution tolerates.
TEST(PhysicsPenetration, PushSeparatesRandomPairs) {
    // The fixed seed makes a failing case number repeatable with the same build.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.5f, 1.5f), size(0.2f, 1.0f), ang(0, 360);
    int tested = 0;
    for (int n = 0; n < 3000; ++n) {
        BoxShape box = Box({0, 0, 0}, {size(rng), size(rng), size(rng)}, Quaternion::Euler(ang(rng), ang(rng), ang(rng)));
        Shape mover;
        bool exact = false;
        // The remainder shares the 3000 rounds evenly: 1000 spheres, 1000 capsules and 1000 boxes.
        switch (n % 3) {
            case 0:
                mover = Shape::Of(SphereShape{{u(rng), u(rng), u(rng)}, size(rng)});
                exact = true;
                break;
            case 1: {
                Vector3 c{u(rng), u(rng), u(rng)};
                Vector3 axis = Quaternion::Euler(ang(rng), ang(rng), 0) * Vector3::up();
                mover = Shape::Of(MakeCapsule(c, 3 * size(rng), size(rng) * 0.5f, axis));
                // The core's ends are taken into the box's own frame, where the half extents alone
                // describe the box. A squared distance above 1e-6 means that the core stays more
                // than 0.001 outside, which is when the capsule's depth is exact.
                exact = ClosestSegmentBox(box.ToLocal(mover.capsule.p0), box.ToLocal(mover.capsule.p1), box.halfExtents)
                            .distanceSq > 1e-6f;
                break;
            }
            default:
                mover = Shape::Of(Box({u(rng), u(rng), u(rng)}, {size(rng), size(rng), size(rng)},
                                      Quaternion::Euler(ang(rng), ang(rng), ang(rng))));
        }
        Shape other = Shape::Of(box);
        Penetration p = Penetrate(mover, other);
        // Both calls must agree on whether the shapes meet, because the checks below use one to
        // judge the other.
        EXPECT_EQ(p.hit, Overlaps(mover, other)) << "case " << n;
        // Shallow hits are left out so that the 2e-3 taken off the push below stays small beside
        // the depth.
        if (!p.hit || p.depth < 0.01f) continue;
        ++tested;
        EXPECT_NEAR(p.normal.magnitude(), 1.0f, 1e-4f);
        // The extra 1e-3 is needed because shapes that just touch still count as meeting.
        EXPECT_FALSE(Overlaps(mover.Translated(p.normal * (p.depth + 1e-3f)), other)) << "case " << n;
        if (exact) {
            EXPECT_TRUE(Overlaps(mover.Translated(p.normal * (p.depth - 2e-3f)), other)) << "case " << n;
        }
    }
    // Guards against a test that passes because nearly all rounds were skipped.
    EXPECT_GT(tested, 1000);
}

/*
 * Checks shape bounds, box axes and overlap answers against values worked out by hand and against
 * slower independent calculations. A table of pairs fixes the expected answer for each mix of box,
 * sphere and capsule, including pairs that just touch, and asks in both orders. The segment-to-box
 * distance is then compared with dense sampling, and the box-to-box answer with a reference built
 * on that same distance. The random tests use fixed seeds, so a failing case can be found again by
 * its number.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/physics/overlap.h"

using namespace engine;

namespace {

// `h` holds half sizes, so a box with h = 1 is 2 wide.
BoxShape Box(Vector3 c, Vector3 h, Quaternion q = Quaternion::identity()) { return {c, h, q}; }
SphereShape Ball(Vector3 c, float r) { return {c, r}; }
// `a` and `b` are the ends of the core segment; the round caps reach `r` beyond them.
CapsuleShape Pill(Vector3 a, Vector3 b, float r) { return {a, b, r}; }

struct OverlapCase {
    const char* name;
    Shape a;
    Shape b;
    bool overlaps;
};

// Turned this way, a box with half sizes of 1 reaches sqrt(2), about 1.414, along x and z, while
// its faces stay 1 from the centre along the diagonals.
const Quaternion kYaw45 = Quaternion::AngleAxis(45, Vector3::up());

}  // namespace

TEST(PhysicsShapes, BoundsOfRotatedBoxCapsuleAndSphere) {
    // A quarter turn about the vertical swaps the x and z half sizes, from (1, 2, 3) to (3, 2, 1).
    Bounds b = ShapeBounds(Box({1, 2, 3}, {1, 2, 3}, Quaternion::AngleAxis(90, Vector3::up())));
    EXPECT_NEAR(b.extents.x, 3, 1e-5);
    EXPECT_NEAR(b.extents.y, 2, 1e-5);
    EXPECT_NEAR(b.extents.z, 1, 1e-5);
    EXPECT_EQ(b.center, Vector3(1, 2, 3));

    Bounds d = ShapeBounds(Box({}, {1, 1, 1}, kYaw45));
    EXPECT_NEAR(d.extents.x, std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(d.extents.y, 1, 1e-5);

    // The height includes the caps: 2 high with radius 0.5 leaves a core segment 1 long, and the
    // ends fall at y = 0 and y = 2.
    Bounds c = ShapeBounds(MakeCapsule({0, 1, 0}, 2.0f, 0.5f, Vector3::up()));
    EXPECT_NEAR(c.min().y, 0, 1e-6);
    EXPECT_NEAR(c.max().y, 2, 1e-6);
    EXPECT_NEAR(c.extents.x, 0.5, 1e-6);

    // Shorter than its two caps: a sphere.
    CapsuleShape s = MakeCapsule({0, 0, 0}, 0.4f, 0.5f, Vector3::right());
    // The caps alone need 1.0, more than the height of 0.4, so the core segment shrinks to a point
    // instead of turning negative.
    EXPECT_EQ(s.p0, s.p1);
    // A negative radius counts by its size.
    EXPECT_EQ(ShapeBounds(Ball({0, 0, 0}, -2)).extents, Vector3(2, 2, 2));
}

// The pair tests take a box's axes all at once; they must be the one-by-one axes, value for value
// (zeros may differ in sign), or answers near contact would change.
TEST(PhysicsShapes, AxesAtOnceAreTheAxesOneByOne) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> ang(-360, 360), part(-1.5f, 1.5f);
    // Rotations where shortcuts in the arithmetic tend to show: exact half turns, the negated
    // identity with signed zeros, and a half turn whose w is a hair off zero.
    std::vector<Quaternion> turns = {Quaternion::identity(),
                                     {0, 1, 0, 0},
                                     {-0.0f, 0.0f, -0.0f, -1.0f},
                                     {0, 0, 1, -4.37114e-08f},
                                     Quaternion::AngleAxis(90, Vector3::right()),
                                     Quaternion::AngleAxis(180, Vector3::forward())};
    for (int n = 0; n < 2000; ++n) {
        turns.push_back(Quaternion::Euler(ang(rng), ang(rng), ang(rng)));
        // Without unit length neither function yields proper unit axes, yet both must still yield
        // the same numbers.
        turns.push_back({part(rng), part(rng), part(rng), part(rng)});  // not of unit length
    }
    for (const Quaternion& q : turns) {
        BoxShape box{{1, 2, 3}, {0.5f, 0.25f, 2}, q};
        Vector3 axes[3];
        box.Axes(axes);
        for (int i = 0; i < 3; ++i) {
            const Vector3 one = box.Axis(i);
            // Plain float comparison, with no tolerance: it takes 0 and -0 as equal but fails on a
            // difference in the last bit.
            EXPECT_TRUE(axes[i].x == one.x && axes[i].y == one.y && axes[i].z == one.z)
                << "axis " << i << " of (" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
        }
    }
}

TEST(PhysicsOverlap, TableOfPairs) {
    // Touching counts as overlapping. The close rows bracket the limit: the turned box reaches
    // 1.414, so a face at 2.4 - 1 = 1.4 is hit and one at 1.42 is not. The sphere at (1.8, 1.8) is
    // about 1.13 from the box edge, more than its radius of 1. The diagonal capsules pass the edge
    // at about 1.06 and 0.21, against a radius of 0.3.
    const OverlapCase cases[] = {
        {"boxes sharing a face touch", Shape::Of(Box({0, 0, 0}, {1, 1, 1})), Shape::Of(Box({2, 0, 0}, {1, 1, 1})), true},
        {"boxes a hair apart", Shape::Of(Box({0, 0, 0}, {1, 1, 1})), Shape::Of(Box({2.001f, 0, 0}, {1, 1, 1})), false},
        {"boxes sharing only a corner", Shape::Of(Box({0, 0, 0}, {1, 1, 1})), Shape::Of(Box({2, 2, 2}, {1, 1, 1})), true},
        {"turned box whose bounds overlap but body does not",
         Shape::Of(Box({0, 0, 0}, {1, 1, 1}, kYaw45)), Shape::Of(Box({2.2f, 0, 2.2f}, {1, 1, 1})), false},
        {"turned box poking a face with its edge",
         Shape::Of(Box({0, 0, 0}, {1, 1, 1}, kYaw45)), Shape::Of(Box({2.4f, 0, 0}, {1, 1, 1})), true},
        {"turned box just short of a face",
         Shape::Of(Box({0, 0, 0}, {1, 1, 1}, kYaw45)), Shape::Of(Box({2.42f, 0, 0}, {1, 1, 1})), false},
        {"sphere touching a face", Shape::Of(Ball({2, 0, 0}, 1)), Shape::Of(Box({0, 0, 0}, {1, 1, 1})), true},
        {"sphere off a box edge inside the bounds", Shape::Of(Ball({1.8f, 1.8f, 0}, 1)),
         Shape::Of(Box({0, 0, 0}, {1, 1, 1})), false},
        {"sphere inside a box", Shape::Of(Ball({0.2f, 0, 0}, 0.1f)), Shape::Of(Box({0, 0, 0}, {1, 1, 1})), true},
        {"sphere near a turned box's corner", Shape::Of(Ball({1.2f, 0, 1.2f}, 0.5f)),
         Shape::Of(Box({0, 0, 0}, {1, 1, 1}, kYaw45)), false},
        {"capsule through a box, ends outside", Shape::Of(Pill({-3, 0, 0}, {3, 0, 0}, 0.1f)),
         Shape::Of(Box({0, 0, 0}, {1, 1, 1})), true},
        {"capsule lying on a box top", Shape::Of(Pill({-3, 1.5f, 0}, {3, 1.5f, 0}, 0.5f)),
         Shape::Of(Box({0, 0, 0}, {1, 1, 1})), true},
        {"capsule above a box top", Shape::Of(Pill({-3, 1.6f, 0}, {3, 1.6f, 0}, 0.5f)),
         Shape::Of(Box({0, 0, 0}, {1, 1, 1})), false},
        {"diagonal capsule passing a box edge", Shape::Of(Pill({0, 0, 3.5f}, {3.5f, 0, 0}, 0.3f)),
         Shape::Of(Box({0, 0, 0}, {1, 1, 1})), false},
        {"diagonal capsule clipping a box edge", Shape::Of(Pill({0, 0, 2.3f}, {2.3f, 0, 0}, 0.3f)),
         Shape::Of(Box({0, 0, 0}, {1, 1, 1})), true},
        {"spheres touching", Shape::Of(Ball({0, 0, 0}, 1)), Shape::Of(Ball({0, 3, 0}, 2)), true},
        {"spheres apart", Shape::Of(Ball({0, 0, 0}, 1)), Shape::Of(Ball({0, 3.01f, 0}, 2)), false},
        {"sphere beside a capsule's middle", Shape::Of(Pill({0, 0, 0}, {0, 4, 0}, 0.5f)),
         Shape::Of(Ball({0.9f, 2, 0}, 0.5f)), true},
        {"sphere beyond a capsule's cap", Shape::Of(Pill({0, 0, 0}, {0, 4, 0}, 0.5f)),
         Shape::Of(Ball({0.6f, 5, 0}, 0.5f)), false},
        {"crossing capsules touching", Shape::Of(Pill({-1, 0, 0}, {1, 0, 0}, 0.25f)),
         Shape::Of(Pill({0, 0.5f, -1}, {0, 0.5f, 1}, 0.25f)), true},
        {"parallel capsules apart", Shape::Of(Pill({0, 0, 0}, {0, 2, 0}, 0.5f)),
         Shape::Of(Pill({1.01f, 0, 0}, {1.01f, 2, 0}, 0.5f)), false},
        {"box against sphere, either order", Shape::Of(Box({0, 0, 0}, {1, 1, 1})), Shape::Of(Ball({0, 1.5f, 0}, 0.5f)), true},
        {"box against capsule, either order", Shape::Of(Box({0, 0, 0}, {1, 1, 1})),
         Shape::Of(Pill({0, 1.7f, 0}, {0, 3, 0}, 0.5f)), false},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps) << c.name;
        // The pair functions may treat the two shapes differently, so the answer must not depend
        // on which comes first.
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << c.name << " (swapped)";
    }
}

TEST(PhysicsOverlap, ClosestSegmentBoxMatchesDenseSampling) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-3, 3), half(0.1f, 1.5f);
    for (int n = 0; n < 300; ++n) {
        Vector3 a{u(rng), u(rng), u(rng)}, b{u(rng), u(rng), u(rng)};
        Vector3 h{half(rng), half(rng), half(rng)};
        // The box is centred at the origin and lies along the axes, so only its half sizes are
        // passed.
        SegmentBoxPair exact = ClosestSegmentBox(a, b, h);
        float sampled = INFINITY;
        const int steps = 4000;
        for (int i = 0; i <= steps; ++i) {
            Vector3 p = Vector3::LerpUnclamped(a, b, (float)i / steps);
            // Clamping a point to the box gives the box's nearest point; a point inside stays put
            // and has distance 0.
            Vector3 q = Vector3::Max(h * -1.0f, Vector3::Min(h, p));
            sampled = std::min(sampled, (p - q).magnitude());
        }
        float d = std::sqrt(exact.distanceSq);
        // The spacing of the samples. The true closest point has a sample within one spacing, so
        // sampling can overstate the distance by no more than that, and the two limits below hold
        // the exact answer in this gap plus rounding.
        float step = Vector3::Distance(a, b) / steps;
        EXPECT_LE(d, sampled + 1e-4f) << "case " << n;
        EXPECT_GE(d, sampled - step - 1e-4f) << "case " << n;
        // The two returned points must be as far apart as the returned distance. They aren't
        // compared with the sampled points, since several pairs can be equally close.
        EXPECT_NEAR((exact.onSegment - exact.onBox).magnitude(), d, 1e-4f);
    }
}

// Two convex solids meet exactly when an edge of one meets the other, or one holds the other's centre.
static bool BoxesMeetByEdges(const BoxShape& a, const BoxShape& b) {
    auto edgesHit = [](const BoxShape& p, const BoxShape& q) {
        // Four edges run along each axis, and the two low bits pick the signs on the other two.
        // For e = 6 the edge runs along y (6 / 4 = 1), at the low z side and the high x side.
        for (int e = 0; e < 12; ++e) {
            int axis = e / 4;
            float s1 = (e & 1) ? 1.f : -1.f, s2 = (e & 2) ? 1.f : -1.f;
            Vector3 lo{}, hi{};
            int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
            lo[axis] = -p.halfExtents[axis];
            hi[axis] = p.halfExtents[axis];
            lo[o1] = hi[o1] = s1 * p.halfExtents[o1];
            lo[o2] = hi[o2] = s2 * p.halfExtents[o2];
            // The edge goes from p's frame through world space into q's, where q is centred and
            // lies along the axes, as the distance function needs.
            if (ClosestSegmentBox(q.ToLocal(p.ToWorld(lo)), q.ToLocal(p.ToWorld(hi)), q.halfExtents).distanceSq <= 0)
                return true;
        }
        return false;
    };
    auto holds = [](const BoxShape& p, const Vector3& c) {
        Vector3 l = p.ToLocal(c);
        return std::fabs(l.x) <= p.halfExtents.x && std::fabs(l.y) <= p.halfExtents.y &&
               std::fabs(l.z) <= p.halfExtents.z;
    };
    // Both directions are needed: a thin rod through the middle of a plate has edges that pierce
    // the plate, while no edge of the plate touches the rod.
    return edgesHit(a, b) || edgesHit(b, a) || holds(a, b.center) || holds(b, a.center);
}

TEST(PhysicsOverlap, TurnedBoxesAgreeWithEdgeReference) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-2.5f, 2.5f), half(0.2f, 1.2f), ang(0, 360);
    int hits = 0, misses = 0;
    for (int n = 0; n < 3000; ++n) {
        BoxShape a = Box({0, 0, 0}, {half(rng), half(rng), half(rng)}, Quaternion::Euler(ang(rng), ang(rng), ang(rng)));
        BoxShape b = Box({u(rng), u(rng), u(rng)}, {half(rng), half(rng), half(rng)},
                         Quaternion::Euler(ang(rng), ang(rng), ang(rng)));
        bool reference = BoxesMeetByEdges(a, b);
        // Skip grazing cases where float rounding may decide either way.
        BoxShape grown = b, shrunk = b;
        // If a change of 0.2 % in size flips the reference's answer, the case is too close to
        // call.
        grown.halfExtents = b.halfExtents * 1.002f;
        shrunk.halfExtents = b.halfExtents * 0.998f;
        if (BoxesMeetByEdges(a, grown) != BoxesMeetByEdges(a, shrunk)) continue;
        EXPECT_EQ(Overlaps(a, b), reference) << "case " << n;
        (reference ? hits : misses)++;
    }
    // Guards against a test that passes because nearly all cases were skipped or fell on one side.
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 300);
}

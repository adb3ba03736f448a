// Tween shapes: jumps, rotations, punches, one-axis moves.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/tween/tween_manager.h"

namespace engine {
namespace {

// Runs jumps, rotations, punches and single-axis moves on plain vectors and quaternions, and
// compares them partway and at the end with results worked out by hand. Every test steps its own
// TweenManager by 1/64 s, so halves and quarters of a second fall on whole updates. Where an exact
// midway value is checked the ease is linear, so the share of time passed is also the progress.
// Rotations are compared by the angle between them, since two quaternions of opposite sign stand
// for the same pose.
constexpr float kStep = 1.0f / 64.0f;

// The loop compares against slightly less than the span so that it stops on the asked time: 0.5 s
// makes 32 updates.
void Advance(TweenManager& m, float seconds) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += kStep) m.Update(kStep);
}

TEST(TweenShapes, JumpPeaksAtItsArcHeightAndLandsOnTheEnd) {
    TweenManager m;
    Vector3 p{0, 1, 0};
    m.Jump(&p, {4, 1, 2}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    float highest = p.y;
    // Only the climb is sampled, 32 updates to the middle of the hop. A highest value of 3
    // therefore means that no step on the way up went above the peak.
    for (int i = 0; i < 32; ++i) {
        m.Update(kStep);
        highest = std::max(highest, p.y);
    }
    EXPECT_NEAR(p.y, 3.0f, 1e-5f);  // the middle: height 2 above the line at y 1
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 1.0f, 1e-5f);
    Advance(m, 0.5f);
    EXPECT_EQ(p, Vector3(4, 1, 2));
    EXPECT_NEAR(highest, 3.0f, 1e-5f);
}

TEST(TweenShapes, JumpHopsTouchTheLineBetweenHops) {
    TweenManager m;
    Vector3 p{0, 0, 0};
    m.Jump(&p, {0, 2, 0}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    // Two hops share the second, so the first peaks at 0.25 s. The line itself has risen by a
    // quarter of 2 by then, and the hop's height of 1 comes on top: 0.5 + 1 = 1.5.
    Advance(m, 0.25f);
    EXPECT_NEAR(p.y, 0.5f + 1.0f, 1e-5f);  // first hop's top
    Advance(m, 0.25f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);  // between the hops: on the line
}

TEST(TweenShapes, JumpFollowsAMovingEndPoint) {
    TweenManager m;
    Vector3 p{0, 0, 0};
    Vector3 carrier{10, 0, 0};
    int completed = 0;
    m.Jump(&p, [&] { return carrier; }, 1.0f, 1, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Advance(m, 0.5f);
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    // The end is given as a function and must be asked again during the flight. An end read once
    // at the start would land the jump at (10, 0, 0).
    carrier = {10, 0, 20};
    Advance(m, 0.5f);
    EXPECT_EQ(p, carrier);
    EXPECT_EQ(completed, 1);
}

TEST(TweenShapes, RotationTakesTheShortWayRound) {
    TweenManager m;
    Quaternion q = Quaternion::Euler(0, 350, 0);
    m.To(&q, Quaternion::Euler(0, 10, 0), 1.0f).SetEase(Ease::Linear);
    // From 350 to 10 degrees the short way is 20 degrees, with 0 at its middle; the long way would
    // be 340.
    Advance(m, 0.5f);
    EXPECT_LT(Quaternion::Angle(q, Quaternion::identity()), 0.01f);  // through 0, not 180
    Advance(m, 0.5f);
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(0, 10, 0)), 0.01f);
}

TEST(TweenShapes, RotateByTurnsFullyRound) {
    TweenManager m;
    const Quaternion lying = Quaternion::Euler(90, 0, 0);
    Quaternion q = lying;
    // After 360 degrees the end pose equals the start pose, so blending between the two would not
    // move at all. The angle itself has to be tweened, which shows as 90 degrees at a quarter and
    // 180 at half.
    m.RotateBy(&q, {0, 360, 0}, 1.0f, AxisSpace::World).SetEase(Ease::Linear);
    Advance(m, 0.25f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(90, 90, 0)), 0.0f, 0.05f);
    Advance(m, 0.25f);
    EXPECT_NEAR(Quaternion::Angle(q, lying), 180.0f, 0.05f);
    Advance(m, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(q, lying), 0.0f, 0.05f);
}

TEST(TweenShapes, EndlessHalfTurnSpinRestartsFromTheLyingPose) {
    TweenManager m;
    const Quaternion lying = Quaternion::Euler(90, 0, 0);
    Quaternion q = lying;
    // No axis space is passed, and the pose expected below is that of a turn about the world's
    // vertical axis. Each pass must begin from the pose read at the start; adding passes up would
    // give 270 degrees at 0.75 s instead of 90.
    m.RotateBy(&q, {0, 180, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
    Advance(m, 0.25f);
    const Vector3 flatNormal = q * Vector3::up();  // stays in the floor plane while spinning
    EXPECT_NEAR(flatNormal.y, 0.0f, 1e-4f);
    Advance(m, 0.5f);  // 0.75 s: half way through the second half-turn, again from the lying pose
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(90, 90, 0)), 0.0f, 0.05f);
}

TEST(TweenShapes, LocalAxesRotateAboutTheObjectsOwnAxes) {
    TweenManager m;
    Quaternion q = Quaternion::Euler(90, 0, 0);
    m.RotateBy(&q, {0, 90, 0}, 1.0f, AxisSpace::Self).SetEase(Ease::Linear);
    Advance(m, 1.0f);
    // A turn about the object's own axes multiplies on the right of the start pose; a world turn
    // would multiply on the left and give another pose.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0)), 0.0f, 0.05f);
}

TEST(TweenShapes, PunchSwingsAndReturnsToTheStart) {
    TweenManager m;
    Vector3 p{1, 1, 1};
    m.Punch(&p, {0, 2, 0}, 1.0f, 4, 0.0f).SetEase(Ease::Linear);
    float highest = p.y, lowest = p.y;
    // The whole second is sampled update by update, because the extremes lie somewhere between a
    // start and an end that are equal.
    for (int i = 0; i < 64; ++i) {
        m.Update(kStep);
        highest = std::max(highest, p.y);
        lowest = std::min(lowest, p.y);
    }
    EXPECT_EQ(p, Vector3(1, 1, 1));
    // The punch is 2 units from a start of 1, so the swing has to pass at least half of its
    // strength.
    EXPECT_GT(highest, 2.0f);
    EXPECT_FLOAT_EQ(lowest, 1.0f);  // elasticity 0: never back past the start
}

TEST(TweenShapes, ElasticPunchSwingsBackPastTheStart) {
    TweenManager m;
    Vector3 p{0, 0, 0};
    m.Punch(&p, {1, 0, 0}, 1.0f, 4, 1.0f).SetEase(Ease::Linear);
    float lowest = 0.0f;
    for (int i = 0; i < 64; ++i) {
        m.Update(kStep);
        lowest = std::min(lowest, p.x);
    }
    // The same punch count with elasticity 1 must swing to the other side, here by more than 0.3
    // of a strength of 1.
    EXPECT_LT(lowest, -0.3f);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
}

TEST(TweenShapes, PunchRotationReturnsToTheStartPose) {
    TweenManager m;
    const Quaternion start = Quaternion::Euler(0, 30, 0);
    Quaternion q = start;
    m.PunchRotation(&q, {0, 0, 45}, 0.5f).SetEase(Ease::Linear);
    Advance(m, 0.125f);
    // A quarter of the way in, the pose must have left the start, or the return checked below
    // would prove nothing.
    EXPECT_GT(Quaternion::Angle(q, start), 1.0f);
    Advance(m, 0.375f);
    EXPECT_LT(Quaternion::Angle(q, start), 0.01f);
}

TEST(TweenShapes, AxisMoveLeavesTheOtherAxesToOthers) {
    TweenManager m;
    Vector3 p{0, 0, 0};
    // Index 2 is z. At half time z is 2 and x is 4, each from its own tween, while y belongs to
    // neither and stays 0.
    m.ToAxis(&p, 2, 4.0f, 1.0f).SetEase(Ease::Linear);
    m.To(&p.x, 8.0f, 1.0f).SetEase(Ease::Linear);  // another tween drives x meanwhile
    Advance(m, 0.5f);
    EXPECT_FLOAT_EQ(p.z, 2.0f);
    EXPECT_FLOAT_EQ(p.x, 4.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
}

TEST(TweenShapes, BackEaseOvershootsTheRotationEnd) {
    TweenManager m;
    Quaternion q = Quaternion::identity();
    m.To(&q, Quaternion::Euler(0, 90, 0), 1.0f).SetEase(Ease::OutBack);
    float widest = 0.0f;
    for (int i = 0; i < 64; ++i) {
        m.Update(kStep);
        widest = std::max(widest, Quaternion::Angle(q, Quaternion::identity()));
    }
    // OutBack runs past 1 before it settles, and the rotation has to follow it beyond its end
    // pose. Holding it at the end would leave the widest angle at 90; the extra degree keeps
    // rounding from passing the test.
    EXPECT_GT(widest, 91.0f);
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(0, 90, 0)), 0.01f);
}

}  // namespace
}  // namespace engine

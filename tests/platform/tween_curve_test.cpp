// Custom curves: Hermite segments between key frames, clamped outside them.
#include <gtest/gtest.h>

#include <limits>

#include "platform/tween/animation_curve.h"

namespace engine {
namespace {

// Builds curves by hand or with the Linear and EaseInOut factories and checks Evaluate at chosen
// times. A key lists time, value, incoming tangent and outgoing tangent, and a segment uses the
// left key's outgoing and the right key's incoming one. The line here climbs 4 in 2 units of time,
// so at 0.5 it is 2 + 0.5 * 2 = 3.
TEST(TweenCurve, LinearCurveIsAStraightLine) {
    const AnimationCurve c = AnimationCurve::Linear(0.0f, 2.0f, 2.0f, 6.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 3.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 4.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 6.0f);
}

TEST(TweenCurve, FlatTangentsGiveTheHermiteS) {
    const AnimationCurve c = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 0.15625f);  // 3s^2 - 2s^3
}

TEST(TweenCurve, TangentsShapeTheSegment) {
    // Leaving at slope 2 and arriving flat: 0.125 * 2 + 0.5 at the middle.
    const AnimationCurve c({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.75f);
}

TEST(TweenCurve, ClampedOutsideTheKeys) {
    const AnimationCurve c = AnimationCurve::Linear(1.0f, 3.0f, 2.0f, 5.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(-10.0f), 3.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(10.0f), 5.0f);
}

TEST(TweenCurve, EmptyAndSingleKeyCurves) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    // The tangents of 1 have no effect: without a second key there is no segment, and the value is
    // 7 everywhere.
    const AnimationCurve one({{0.5f, 7.0f, 1.0f, 1.0f}});
    EXPECT_FLOAT_EQ(one.Evaluate(0.0f), 7.0f);
    EXPECT_FLOAT_EQ(one.Evaluate(1.0f), 7.0f);
}

TEST(TweenCurve, InfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // Put into the Hermite formula, an infinite tangent would give infinity or NaN, so the segment
    // is held at 1 until the right key takes over.
    const AnimationCurve c({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 4.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 4.0f);
}

TEST(TweenCurve, KeysAreKeptInTimeOrder) {
    // Given in reverse order on purpose; Evaluate needs sorted keys to find its segment.
    AnimationCurve c({{1.0f, 10.0f, 0, 0}, {0.0f, 0.0f, 0, 0}});
    ASSERT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c.keys()[0].time, 0.0f);
    // Returns the index at which the key was inserted, here between the other two.
    EXPECT_EQ(c.AddKey({0.5f, 2.0f, 0, 0}), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 6.0f);  // flat ends: the S is symmetric about its middle
}

}  // namespace
}  // namespace engine

// Every easing at 0, 0.5 and 1 against values worked out by hand from the
// standard formulas, and the name table the scene files use.
#include <gtest/gtest.h>

#include "platform/tween/ease.h"

namespace engine {
namespace {

// A table with one row per easing drives the value, clamping and name tests, so a new easing needs
// only a new row to be covered by them. The middle values can be checked against each other: an
// Out easing gives 1 minus its In partner at 0.5, and each InOut gives 0.5. The trace with the
// row's name tells which easing failed.
struct EaseCase {
    Ease ease;
    const char* name;
    float atHalf;
};

// At 0 every easing gives 0 and at 1 it gives 1; the middle tells them apart.
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.5f},
    {Ease::InSine, "InSine", 0.29289322f},      // 1 - cos(pi/4)
    {Ease::OutSine, "OutSine", 0.70710678f},    // sin(pi/4)
    {Ease::InOutSine, "InOutSine", 0.5f},
    {Ease::InQuad, "InQuad", 0.25f},
    {Ease::OutQuad, "OutQuad", 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},
    {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f},
    {Ease::InQuart, "InQuart", 0.0625f},
    {Ease::OutQuart, "OutQuart", 0.9375f},
    {Ease::InOutQuart, "InOutQuart", 0.5f},
    {Ease::InQuint, "InQuint", 0.03125f},
    {Ease::OutQuint, "OutQuint", 0.96875f},
    {Ease::InOutQuint, "InOutQuint", 0.5f},
    {Ease::InExpo, "InExpo", 0.03125f},         // 2^-5
    {Ease::OutExpo, "OutExpo", 0.96875f},
    {Ease::InOutExpo, "InOutExpo", 0.5f},
    {Ease::InCirc, "InCirc", 0.13397460f},      // 1 - sqrt(3/4)
    {Ease::OutCirc, "OutCirc", 0.86602540f},
    {Ease::InOutCirc, "InOutCirc", 0.5f},
    {Ease::InBack, "InBack", -0.0876975f},      // 2.70158/8 - 1.70158/4
    {Ease::OutBack, "OutBack", 1.0876975f},
    {Ease::InOutBack, "InOutBack", 0.5f},
    {Ease::InElastic, "InElastic", -0.015625f}, // -(2^-5) * sin(-5.75 * 2pi/3)
    {Ease::OutElastic, "OutElastic", 1.015625f},
    {Ease::InOutElastic, "InOutElastic", 0.5f},
    {Ease::InBounce, "InBounce", 0.234375f},    // 1 - OutBounce(0.5)
    {Ease::OutBounce, "OutBounce", 0.765625f},
    {Ease::InOutBounce, "InOutBounce", 0.5f},
};

// Fails when an easing is added to the enum's count without a row in the table.
TEST(TweenEase, TableCoversEveryEasing) { EXPECT_EQ(std::size(kCases), static_cast<size_t>(kEaseCount)); }

TEST(TweenEase, StandardValuesAtStartMiddleAndEnd) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
        // The tolerance is wider than at the ends because the table holds rounded decimals.
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
    }
}

TEST(TweenEase, TimeOutsideTheUnitRangeIsClamped) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Without clamping, a polynomial such as InQuad would give 9 at -3.
        EXPECT_NEAR(Evaluate(c.ease, -3.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 7.0f), 1.0f, 1e-6f);
    }
}

TEST(TweenEase, NamesRoundTrip) {
    for (const EaseCase& c : kCases) {
        EXPECT_STREQ(EaseName(c.ease), c.name);
        // An assertion and not an expectation, because the next line dereferences the optional.
        ASSERT_TRUE(EaseFromName(c.name).has_value()) << c.name;
        EXPECT_EQ(*EaseFromName(c.name), c.ease) << c.name;
    }
    // The lookup is case-sensitive and gives an empty result for unknown text, with no default
    // easing in its place.
    EXPECT_FALSE(EaseFromName("outquad").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
}

TEST(TweenEase, OutBounceIsContinuousAtItsSegmentJoins) {
    // These are the times at which the formula changes from one parabola to the next.
    for (float join : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
        // The slope next to a join is at most 5.5, so 1e-4 to either side changes the value by
        // about 5.5e-4 at most; a difference above 2e-3 means that the pieces do not meet.
        EXPECT_NEAR(easing::OutBounce(join - 1e-4f), easing::OutBounce(join + 1e-4f), 2e-3f) << join;
    }
}

}  // namespace
}  // namespace engine

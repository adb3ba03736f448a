/*
 * Checks pure calculations: points on a parabola, points around a circle and hex colour texts.
 * Besides ordinary values, they cover input that would divide by zero, loop without end or leave
 * the colour range.
 */
#include "foundation/render_helper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Color;
using engine::Vector3;
using KX::RenderHelper;

void ExpectNear(const Vector3& got, const Vector3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST(RenderHelper, ParabolaIsZeroAtTheEndsAndHeightInTheMiddle) {
    Vector3 s{1, 0, 1}, e{5, 0, 1};
    ExpectNear(RenderHelper::GetProPosition(s, e, 2, 1, 0), {0, 0, 0});
    ExpectNear(RenderHelper::GetProPosition(s, e, 2, 1, 0.5f), {2, 2, 0});
    // Results are offsets from the start: the end at x = 5 minus the start at x = 1 gives 4.
    ExpectNear(RenderHelper::GetProPosition(s, e, 2, 1, 1), {4, 0, 0});
    // The fourth argument bends the progress: 0.5 squared is 0.25, and 0.25 * 4 = 1.
    ExpectNear(RenderHelper::GetProPosition(s, e, 2, 2, 0.5f), {1, 1.5f, 0});  // x = 1: 2 - (1-2)^2 * 2 / 4
}

TEST(RenderHelper, DegenerateArcsStayFinite) {
    Vector3 p{3, 1, 3};
    ExpectNear(RenderHelper::GetProPosition(p, p, 2, 1, 0.5f), {0, 2, 0});
    Vector3 r = RenderHelper::GetProPosition({0, 0, 0}, {4, 0, 0}, 2, 0, 0.5f);
    ExpectNear(r, {4, 0, 0});
}

TEST(RenderHelper, CirclePointsWithAStepOfTwo) {
    auto pts = RenderHelper::GetCirclePointsAroundPos({1, 2, 3}, 2, 2.0f);
    // The step is in radians; 8 would pass the full turn of about 6.28.
    ASSERT_EQ(pts.size(), 5u);  // 0, 2, 4, 6, then the first again
    ExpectNear(pts[0], {3, 2, 3});
    ExpectNear(pts[1], {1 + std::cos(2.0f) * 2, 2, 3 + std::sin(2.0f) * 2});
    ExpectNear(pts[3], {1 + std::cos(6.0f) * 2, 2, 3 + std::sin(6.0f) * 2});
    EXPECT_EQ(pts[4], pts[0]);
}

TEST(RenderHelper, CirclePointsRefuseANonPositiveStep) {
    EXPECT_TRUE(RenderHelper::GetCirclePointsAroundPos({}, 1, 0).empty());
    EXPECT_TRUE(RenderHelper::GetCirclePointsAroundPos({}, 1, -1).empty());
    // NaN needs its own case, because NAN <= 0 is false.
    EXPECT_TRUE(RenderHelper::GetCirclePointsAroundPos({}, 1, NAN).empty());
}

TEST(RenderHelper, HexColours) {
    EXPECT_EQ(RenderHelper::ToHexColor(Color(1, 0, 0, 1)), "#ff0000");
    EXPECT_EQ(RenderHelper::ToHexColor(Color(0, 0.5f, 1, 0)), "#007fff");  // 127.5 truncated
    // 0.1 * 255 = 25.5 is cut to 25, hex 19; alpha is not written.
    EXPECT_EQ(RenderHelper::ToHexColor(Color(0.1f, 0.2f, 0.3f)), "#19334c");
    EXPECT_EQ(RenderHelper::ToHexColor(Color(2, -1, NAN)), "#ff0000");  // clamped
}

}  // namespace

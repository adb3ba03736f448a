// Fill geometry of filled images: the part shown by linear fills and the
// polygon of radial fills.
#include <gtest/gtest.h>

#include "platform/ui/image.h"

using namespace engine;

namespace {

float PolygonArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) * 0.5f;
}

}  // namespace

TEST(UiImageFillTest, LinearFillPartTable) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect expect;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, Rect(0, 0, 0.25f, 1)},  {FillMethod::Horizontal, 1, 0.25f, Rect(0.75f, 0, 0.25f, 1)},
        {FillMethod::Vertical, 0, 0.6f, Rect(0, 0, 1, 0.6f)},      {FillMethod::Vertical, 1, 0.6f, Rect(0, 0.4f, 1, 0.6f)},
        {FillMethod::Horizontal, 0, -2.0f, Rect(0, 0, 0, 1)},      {FillMethod::Horizontal, 0, 7.0f, Rect(0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        Rect r = Image::LinearFillPart(c.method, c.origin, c.amount);
        EXPECT_NEAR(r.x, c.expect.x, 1e-6f);
        EXPECT_NEAR(r.y, c.expect.y, 1e-6f);
        EXPECT_NEAR(r.width, c.expect.width, 1e-6f);
        EXPECT_NEAR(r.height, c.expect.height, 1e-6f);
    }
}

TEST(UiImageFillTest, RadialFillCoversItsShareOfTheRect) {
    // From the middle of an edge, every eighth of a turn sweeps an eighth of a
    // square, corners included.
    const Rect square(10, 20, 100, 100);
    for (int origin = 0; origin < 4; ++origin)
        for (bool clockwise : {true, false})
            for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.875f}) {
                auto poly = Image::RadialFillPolygon(square, amount, origin, clockwise);
                EXPECT_NEAR(PolygonArea(poly), 10000 * amount, 1.0f)
                    << "origin " << origin << " clockwise " << clockwise << " amount " << amount;
                for (const Vector2& p : poly) {
                    EXPECT_GE(p.x, 10 - 1e-3f);
                    EXPECT_LE(p.x, 110 + 1e-3f);
                }
            }
    EXPECT_TRUE(Image::RadialFillPolygon(square, 0, 0, true).empty());
}

TEST(UiImageFillTest, ClockwiseFromTheBottomGoesLeftFirst) {
    auto poly = Image::RadialFillPolygon(Rect(0, 0, 100, 100), 0.25f, 0, true);
    // The bottom-left quarter: every point has x <= 50 and y <= 50.
    for (const Vector2& p : poly) {
        EXPECT_LE(p.x, 50 + 1e-3f);
        EXPECT_LE(p.y, 50 + 1e-3f);
    }
}

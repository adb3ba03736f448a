/*
 * Checks how RenderCamera projects world points to screen pixels and back, which layers it draws,
 * how its rect becomes pixels and what its clear flags clear. The projection tests aim a camera
 * with LookingAt, project a point for a given screen size and compare the result within a
 * tolerance. Screen points hold pixels in x and y, with y counted from the bottom, and depth in z.
 * Each test builds its own cameras, so they share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/render/render_camera.h"

using namespace engine;

namespace {

// An upright screen; the last test passes the two swapped to turn it on its side.
constexpr float kW = 540, kH = 960;

// eye and target must differ, since their difference is the viewing direction.
RenderCamera LookingAt(Vector3 eye, Vector3 target) {
    RenderCamera c;
    c.position = eye;
    c.rotation = Quaternion::LookRotation(target - eye);
    return c;
}

void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(RenderCamera, TargetMapsToTheCentreOfTheViewportAtItsDistance) {
    RenderCamera c = LookingAt({0, 8, -6}, {1, 0, 2});
    const float distance = Vector3::Distance({0, 8, -6}, {1, 0, 2});
    Vector3 s = c.WorldToScreenPoint({1, 0, 2}, kW, kH);
    ExpectNear(s, {kW / 2, kH / 2, distance}, 1e-3f);

    c.rect = {0.5f, 0.0f, 0.5f, 0.5f};  // bottom-right quarter
    s = c.WorldToScreenPoint({1, 0, 2}, kW, kH);
    // The rect is in fractions of the screen: x runs from 270 to 540 and y from 0 to 480, so the
    // centre is at 405, 240. The depth does not depend on the rect.
    ExpectNear(s, {kW * 0.75f, kH * 0.25f, distance}, 1e-3f);
}

TEST(RenderCamera, ScreenToWorldInvertsWorldToScreen) {
    struct Case {
        bool orthographic;
        Rect rect;
        Vector3 world;
    };
    const Case cases[] = {
        {false, {0, 0, 1, 1}, {2, 0.5f, 1}},
        {false, {0.25f, 0.5f, 0.5f, 0.5f}, {-1, 3, 4}},
        {true, {0, 0, 1, 1}, {3, 0, -2}},
    };
    for (const Case& k : cases) {
        RenderCamera c = LookingAt({0, 10, -8}, {0, 0, 0});
        c.orthographic = k.orthographic;
        c.rect = k.rect;
        // The depth in s.z has to be handed back along with the pixel, because a pixel alone fixes
        // only a line through the world, not a point.
        Vector3 s = c.WorldToScreenPoint(k.world, kW, kH);
        ExpectNear(c.ScreenToWorldPoint(s, kW, kH), k.world, 1e-3f);
    }
}

TEST(RenderCamera, ScreenRayPassesThroughThePointSeenThere) {
    RenderCamera c = LookingAt({0, 10, -8}, {0, 0, 0});
    Vector3 world{2, 0, 3};
    Vector3 s = c.WorldToScreenPoint(world, kW, kH);
    Ray ray = c.ScreenPointToRay({s.x, s.y}, kW, kH);
    EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
    Vector3 toWorld = world - ray.origin;
    // Length of toWorld along the ray. This holds only for a direction of unit length, hence the
    // check above; what remains after taking that part away is the point's distance from the ray.
    float along = Vector3::Dot(toWorld, ray.direction);
    EXPECT_GT(along, 0.0f);
    EXPECT_NEAR((toWorld - ray.direction * along).magnitude(), 0.0f, 1e-3f);

    Ray centre = c.ScreenPointToRay({kW / 2, kH / 2}, kW, kH);
    ExpectNear(centre.direction, (Vector3{0, 0, 0} - c.position).normalized(), 1e-4f);
}

TEST(RenderCamera, PointsBehindTheCameraHaveNegativeDepth) {
    RenderCamera c = LookingAt({0, 0, 0}, {0, 0, 1});
    EXPECT_LT(c.WorldToScreenPoint({0, 0, -5}, kW, kH).z, 0.0f);
    EXPECT_GT(c.WorldToScreenPoint({0, 0, 5}, kW, kH).z, 0.0f);
}

TEST(RenderCamera, DefaultMaskLeavesOutTheHiddenLayerOnly) {
    RenderCamera c;
    for (int layer = 0; layer < 32; ++layer) EXPECT_EQ(c.DrawsLayer(layer), layer != 6) << layer;
    // Layers run from 0 to 31, and shifting a 32-bit value by -1 or 32 is undefined in C++, so
    // numbers outside the range must give a plain false.
    EXPECT_FALSE(c.DrawsLayer(-1));
    EXPECT_FALSE(c.DrawsLayer(32));
    c.cullingMask = kEverythingMask;
    EXPECT_TRUE(c.DrawsLayer(6));
}

TEST(RenderCamera, PixelRectIsClampedToTheScreen) {
    RenderCamera c;
    // On 100 by 200 pixels this spans x from -50 to 50 and y from 100 to 300; cut to the screen,
    // 50 by 100 pixels are left, starting at 0, 100.
    c.rect = {-0.5f, 0.5f, 1.0f, 1.0f};
    EXPECT_EQ(c.PixelRect(100, 200), (Rect{0, 100, 50, 100}));
    // Wholly off the screen: the size must come out as zero, not negative.
    c.rect = {2, 2, 1, 1};
    Rect off = c.PixelRect(100, 200);
    EXPECT_EQ(off.width, 0.0f);
    EXPECT_EQ(off.height, 0.0f);
    EXPECT_EQ(c.Aspect(100, 200), 1.0f);  // a degenerate rect falls back to square
}

TEST(RenderCamera, ClearFlagsTellOverlaysFromBaseCameras) {
    RenderCamera c;
    c.clearFlags = CameraClearFlags::SolidColor;
    EXPECT_TRUE(c.ClearsColor());
    EXPECT_TRUE(c.ClearsDepth());
    c.clearFlags = CameraClearFlags::Depth;
    EXPECT_FALSE(c.ClearsColor());
    EXPECT_TRUE(c.ClearsDepth());
    c.clearFlags = CameraClearFlags::Nothing;
    EXPECT_FALSE(c.ClearsColor());
    EXPECT_FALSE(c.ClearsDepth());
}

// With the field of view on the long side, a point keeps its distance in
// pixels from the centre when the screen turns from 540x960 to 960x540 (the
// world keeps its size); upright, or without the setting, nothing changes.
TEST(RenderCamera, FieldOfViewOnTheLongSideKeepsTheWorldsSizeWhenTheScreenTurns) {
    for (bool longSide : {false, true}) {
        RenderCamera c = LookingAt({0, 0, -10}, {0, 0, 0});
        c.fovOnLongSide = longSide;
        const Vector3 up = c.WorldToScreenPoint({0, 2, 0}, kW, kH), side = c.WorldToScreenPoint({0, 2, 0}, kH, kW);
        // Height above the centre in pixels; the turned screen is kW high, so half of that is
        // taken off. At 60 degrees the point is about 166 pixels up when upright. Turned, it stays
        // at 166 with the setting and drops to about 94, that is 166 * 540 / 960, without it.
        const float upright = up.y - kH / 2, turned = side.y - kW / 2;
        EXPECT_NEAR(c.VerticalFieldOfView(kW / kH), 60.0f, 1e-4f);
        if (longSide) EXPECT_NEAR(turned, upright, 1e-2f);
        else EXPECT_NEAR(turned, upright * kW / kH, 1e-2f);  // the vertical angle kept: smaller
        // The conversions back agree with the projection.
        ExpectNear(c.ScreenToWorldPoint(side, kH, kW), {0, 2, 0}, 1e-3f);
    }
}

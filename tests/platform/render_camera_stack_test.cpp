/*
 * Draws small scenes into a real window and judges them by single pixels read back from the frame.
 * A test fills a render list, passes it to Draw with one or more cameras, then asks Seen for the
 * pixel where a world point falls for a given camera. Lit surfaces are compared loosely or by
 * order, flat backgrounds exactly. The last test needs no renderer: it takes the display away and
 * checks how opening a window fails.
 */
#include <gtest/gtest.h>

#include "render_test_window.h"

using namespace engine;
using render_test::Rgb;

namespace {

class RenderCameraStack : public render_test::WindowTest {
protected:
    // Draws `list` through `cameras` and returns the frame's pixels.
    std::vector<uint8_t> Draw(const RenderList& list, std::vector<RenderCamera> cameras) {
        renderer_.Render(list, cameras, width_, height_);
        // Read before the swap: a back buffer's contents are undefined once it has been presented.
        std::vector<uint8_t> pixels = renderer_.ReadPixels(width_, height_);
        window_->SwapBuffers();
        return pixels;
    }
    // Drops the depth of the projected point, so the result is whatever shows at that pixel, not
    // necessarily the object at `world`. The point must project inside the window.
    Rgb Seen(const std::vector<uint8_t>& px, const RenderCamera& cam, Vector3 world) const {
        Vector3 s = cam.WorldToScreenPoint(world, static_cast<float>(width_), static_cast<float>(height_));
        return At(px, static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

RenderCamera Base() {
    RenderCamera c;
    c.position = {0, 6, -6};
    c.rotation = Quaternion::LookRotation(Vector3{0, 0, 0} - c.position);
    c.backgroundColor = Color(0.1f, 0.1f, 0.1f);
    return c;
}

const Color kRed{0.9f, 0.15f, 0.12f}, kGreen{0.2f, 0.85f, 0.3f}, kBlue{0.15f, 0.3f, 0.9f};

}  // namespace

// An overlay camera (depth-only clear) draws over the base in its own rect and
// leaves the base's colour standing everywhere it draws nothing.
TEST_F(RenderCameraStack, OverlayDrawsOverTheBaseWithoutClearingIt) {
    RenderList list;
    list.Add(PrimitiveKind::Box, Matrix4x4::TRS({0, 0, 0}, {}, {2, 2, 2}), kRed, 0);
    list.Add(PrimitiveKind::Sphere, Matrix4x4::TRS({0, 0, 0}, {}, {0.8f, 0.8f, 0.8f}), kGreen, 5);

    RenderCamera base = Base();
    // The masks split the list: the base draws the box, the overlay the sphere. The sphere lies
    // wholly inside the box, so it can show only because the overlay clears the box's depth first.
    base.cullingMask = 1u << 0;
    RenderCamera overlay = Base();
    overlay.cullingMask = 1u << 5;
    overlay.clearFlags = CameraClearFlags::Depth;
    overlay.depth = 1;
    // Given out of order: depth decides.
    std::vector<uint8_t> px = Draw(list, {overlay, base});

    EXPECT_TRUE(render_test::Greenish(Seen(px, base, {0, 0, 0})));  // in front, though inside the box
    EXPECT_TRUE(render_test::Reddish(Seen(px, base, {0.9f, 0.9f, -1.0f})));  // the box's colour stays
}

TEST_F(RenderCameraStack, ViewportCameraClearsAndDrawsOnlyItsRect) {
    RenderList list;
    list.Add(PrimitiveKind::Box, Matrix4x4::TRS({0, 0, 0}, {}, {1, 1, 1}), kBlue);
    RenderCamera full = Base();
    full.backgroundColor = Color(1, 1, 1);
    RenderCamera corner = Base();
    corner.rect = {0.5f, 0.5f, 0.5f, 0.5f};
    corner.backgroundColor = Color(0, 0, 0);
    corner.depth = 1;
    std::vector<uint8_t> px = Draw(list, {full, corner});

    // Pixel rows count upwards, so the last rows and columns belong to the corner rect and (5, 5)
    // to the full camera alone. A clear that ignored the rect would turn that white pixel black.
    Rgb insideCorner = At(px, width_ - 5, height_ - 5);
    Rgb outside = At(px, 5, 5);
    EXPECT_EQ(insideCorner.r + insideCorner.g + insideCorner.b, 0);
    EXPECT_EQ(outside.r + outside.g + outside.b, 3 * 255);
    // The full camera sees its box at the window's centre, which is also the tip of the corner
    // rect, so the sample moves to the side the corner camera leaves alone.
    EXPECT_TRUE(render_test::Bluish(Seen(px, full, {-0.4f, -0.3f, -0.5f})));  // the full camera's box, lower left
    EXPECT_TRUE(render_test::Bluish(Seen(px, corner, {0, 0, 0})));  // the corner camera's own
}

TEST_F(RenderCameraStack, HiddenLayerIsLeftOutByTheDefaultMask) {
    RenderList list;
    list.Add(PrimitiveKind::Box, Matrix4x4::TRS({0, 0, 0}, {}, {2, 2, 2}), kRed, kHiddenFromGameCameraLayer);
    RenderCamera cam = Base();
    Rgb hidden = Seen(Draw(list, {cam}), cam, {0, 0, 0});
    EXPECT_FALSE(render_test::Reddish(hidden));
    cam.cullingMask = kEverythingMask;
    EXPECT_TRUE(render_test::Reddish(Seen(Draw(list, {cam}), cam, {0, 0, 0})));
}

TEST_F(RenderCameraStack, BlobShadowDarkensTheFloorUnderItOnly) {
    RenderList list;
    list.Add(PrimitiveKind::Plane, Matrix4x4::Identity(), Color(0.9f, 0.9f, 0.85f));
    list.shadows.push_back({{0, 0, 0}, 0.8f, 0.5f, 0});
    RenderCamera cam = Base();
    std::vector<uint8_t> px = Draw(list, {cam});
    Rgb under = Seen(px, cam, {0, 0, 0});
    // 0.79 is just inside the 0.8 given for the shadow, so this measures the end of the fade; 2.5
    // is bare floor for reference.
    Rgb rim = Seen(px, cam, {0.79f, 0, 0});
    Rgb away = Seen(px, cam, {2.5f, 0, 0});
    EXPECT_LT(under.r + 60, away.r);
    EXPECT_LT(under.r, rim.r);   // soft: lighter towards the rim
    EXPECT_LE(rim.r, away.r);
}

TEST_F(RenderCameraStack, TextureMultipliesTheMaterialColour) {
    const uint8_t green[4] = {40, 220, 60, 255};
    uint32_t tex = renderer_.textures().Create("test_green", 1, 1, green, false);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(renderer_.textures().Find("test_green"), tex);
    EXPECT_EQ(renderer_.textures().Find("missing"), 0u);

    RenderList list;
    list.Add(PrimitiveKind::Box, Matrix4x4::TRS({0, 0, 0}, {}, {2, 2, 2}), Color::white(), 0, tex);
    RenderCamera cam = Base();
    EXPECT_TRUE(render_test::Greenish(Seen(Draw(list, {cam}), cam, {0, 0, 0})));

    const uint8_t junk[3] = {1, 2, 3};
    EXPECT_EQ(renderer_.textures().Load("junk", junk), 0u);  // logged, not drawn
}

TEST_F(RenderCameraStack, ManyItemsOfOneMeshAreOneDrawCall) {
    RenderList list;
    // Ten columns by twenty rows, x from -2.0 to 1.6 and z from -2.0 to 1.8: all in view, so none
    // of these adds to the culled count.
    for (int i = 0; i < 200; ++i)
        list.Add(PrimitiveKind::Box,
                 Matrix4x4::TRS({(i % 10) * 0.4f - 2.0f, 0, (i / 10) * 0.2f - 2.0f}, {}, {0.15f, 0.15f, 0.15f}),
                 kRed);
    list.Add(PrimitiveKind::Box, Matrix4x4::TRS({0, 0, -500}, {}, Vector3::one()), kRed);  // behind the camera
    Draw(list, {Base()});
    EXPECT_EQ(renderer_.stats().drawCalls, 1);
    EXPECT_EQ(renderer_.stats().items, 200);
    EXPECT_EQ(renderer_.stats().culled, 1);
}

// Without a display the window refuses with one line that names the headless program.
TEST(RenderWindowHeadless, OpeningWithoutADisplayExplainsWhatToRunInstead) {
    std::string saved = render_test::HasDisplay() ? std::getenv("DISPLAY") : "";
    const char* savedDriver = std::getenv("SDL_VIDEODRIVER");
    // Copied now because the pointer from getenv may go stale once the variable is set below;
    // afterwards the pointer just tells unset from empty.
    std::string driver = savedDriver ? savedDriver : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Naming one driver keeps SDL from falling back to another that could open without a display.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    std::unique_ptr<Window> w = Window::Open({}, error);
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    if (savedDriver) setenv("SDL_VIDEODRIVER", driver.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(w, nullptr);
    EXPECT_NE(error.find("laundry-sim"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

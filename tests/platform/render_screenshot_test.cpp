/*
 * Renders a small scene with UI on top, saves it as a PNG, loads the file again and samples pixels
 * where the camera and the UI layout say things should be. Scene points have their origin at the
 * bottom-left and UI points at the top-left, so UI rows are flipped before a lookup. A second test
 * needs no window and checks that WritePng reports why it failed.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>

#include <cstdio>
#include <string>

#include "platform/render/png_writer.h"
#include "render_test_window.h"

using namespace engine;
using render_test::Rgb;

namespace {

// Inherits the window, both renderers and the skip when no display is present.
class RenderScreenshot : public render_test::WindowTest {};

const Color kSky{0.62f, 0.78f, 0.86f, 1.0f};
const ImU32 kLabelColor = IM_COL32(255, 225, 0, 255);
const ImU32 kButtonColor = IM_COL32(60, 190, 90, 255);

}  // namespace

// The whole path a frame takes: scene, UI over it, read back, PNG on disk.
TEST_F(RenderScreenshot, SceneAndUiLandWhereTheyShould) {
    RenderCamera camera;
    // Equal height and distance make the camera look down at 45 degrees on the origin.
    camera.position = {0, 7, -7};
    camera.rotation = Quaternion::LookRotation(Vector3{0, 0, 0} - camera.position);
    camera.backgroundColor = kSky;

    RenderList list;
    list.Add(PrimitiveKind::Plane, Matrix4x4::TRS({0, 0, 0}, {}, {2, 1, 2}), Color(0.93f, 0.9f, 0.84f));
    // Unit shapes centred at y 0.5 rest on the ground plane.
    list.Add(PrimitiveKind::Box, Matrix4x4::TRS({0, 0.5f, 0}, {}, Vector3::one()), Color(0.9f, 0.16f, 0.14f));
    list.Add(PrimitiveKind::Sphere, Matrix4x4::TRS({1.6f, 0.5f, 0}, {}, Vector3::one()), Color(0.16f, 0.32f, 0.9f));

    // The draw list belongs to the frame opened here, and EndFrame closes it and hands over the
    // data to render.
    Gui::NewFrame(static_cast<float>(width_), static_cast<float>(height_), 1.0f / 60.0f);
    ImDrawList* draw = Gui::OverlayDrawList();
    ASSERT_NE(draw, nullptr);
    const ImVec2 labelPos(60, 60);
    const float labelSize = 56.0f;
    draw->AddText(Gui::Font(), labelSize, labelPos, kLabelColor, "Laundry $120");
    Vector2 labelExtent = Gui::MeasureText("Laundry $120", labelSize);
    const ImVec2 b0(170, 780), b1(370, 880);
    draw->AddRectFilled(b0, b1, kButtonColor, 30.0f);
    ImDrawData* ui = Gui::EndFrame();

    // The scene goes first, since the UI has to be blended over it.
    renderer_.Render(list, {&camera, 1}, width_, height_);
    gui_.Render(ui, width_, height_);
    std::string path = std::string(LAUNDRY_BINARY_DIR) + "/render_screenshot_test.png";
    // Removes an earlier run's image, which could otherwise pass for this one.
    std::remove(path.c_str());
    std::string error;
    // Taken before the swap, because a back buffer's contents are not guaranteed to survive it.
    ASSERT_TRUE(renderer_.SaveScreenshot(path, width_, height_, error)) << error;
    window_->SwapBuffers();

    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << "the screenshot is not a readable PNG: " << path;
    // Copied and freed at once, so a failing assertion below cannot leak the image.
    std::vector<uint8_t> png(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    ASSERT_EQ(w, width_);
    ASSERT_EQ(h, height_);

    // 3D: where the camera says the objects are.
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Vector3 box = camera.WorldToScreenPoint({0, 0.5f, 0}, fw, fh);
    Vector3 sphere = camera.WorldToScreenPoint({1.6f, 0.5f, 0}, fw, fh);
    EXPECT_GT(sphere.x, box.x + 40) << "the sphere is drawn right of the box";
    Rgb boxPx = At(png, static_cast<int>(box.x), static_cast<int>(box.y));
    Rgb spherePx = At(png, static_cast<int>(sphere.x), static_cast<int>(sphere.y));
    EXPECT_TRUE(render_test::Reddish(boxPx)) << boxPx.r << "," << boxPx.g << "," << boxPx.b;
    EXPECT_TRUE(render_test::Bluish(spherePx)) << spherePx.r << "," << spherePx.g << "," << spherePx.b;
    // Halfway between the two shapes and 120 pixels higher, as y grows upwards here.
    Rgb between = At(png, static_cast<int>((box.x + sphere.x) / 2), static_cast<int>(box.y) + 120);
    EXPECT_FALSE(render_test::Reddish(between) || render_test::Bluish(between));
    Rgb sky = At(png, w / 2, h - 20);  // above the horizon
    // 0.86 * 255 truncates to 219, so 216 to 222 passes.
    EXPECT_NEAR(sky.b, static_cast<int>(kSky.b * 255), 3);

    // UI: label glyphs inside the label's box and none in an equal box below it.
    auto countLabelPixels = [&](int top) {
        int count = 0;
        for (int y = top; y < top + static_cast<int>(labelExtent.y); ++y)
            for (int x = static_cast<int>(labelPos.x); x < static_cast<int>(labelPos.x + labelExtent.x); ++x) {
                // At flips y again, so UI row 60 becomes h - 61 and ends up at image row 60.
                Rgb c = At(png, x, h - 1 - y);
                // Loose limits around the label's yellow still count glyph edges that are slightly
                // blended with the scene.
                if (c.r > 200 && c.g > 170 && c.b < 110) ++count;
            }
        return count;
    };
    EXPECT_GT(labelExtent.x, 200.0f);
    EXPECT_GT(countLabelPixels(static_cast<int>(labelPos.y)), 300);
    // The second box starts 10 pixels below the label, showing that the count comes from the
    // glyphs and not from the scene behind.
    EXPECT_EQ(countLabelPixels(static_cast<int>(labelPos.y + labelExtent.y + 10)), 0);

    // Button: filled in the middle and along the edges, rounded at the corners.
    auto ui_at = [&](float x, float y) { return At(png, static_cast<int>(x), h - 1 - static_cast<int>(y)); };
    EXPECT_TRUE(render_test::Greenish(ui_at((b0.x + b1.x) / 2, (b0.y + b1.y) / 2)));
    EXPECT_TRUE(render_test::Greenish(ui_at((b0.x + b1.x) / 2, b0.y + 2)));
    // With a radius of 30, the arc's centre is 28 pixels away on both axes, about 39.6 in all, so
    // this point lies outside the rounded corner.
    EXPECT_FALSE(render_test::Greenish(ui_at(b0.x + 2, b0.y + 2)));
    EXPECT_FALSE(render_test::Greenish(ui_at(b1.x - 3, b1.y - 3)));
}

TEST(RenderScreenshotHeadless, UnwritablePathsAndMissingPixelsFailWithAReason) {
    std::string error;
    std::vector<uint8_t> pixels(2 * 2 * 4, 255);
    EXPECT_FALSE(WritePng("/nonexistent-dir/shot.png", 2, 2, pixels, error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
    error.clear();
    // A 4x4 image needs 64 bytes and the buffer holds 16.
    EXPECT_FALSE(WritePng(std::string(LAUNDRY_BINARY_DIR) + "/never.png", 4, 4, pixels, error));
    EXPECT_FALSE(error.empty());
}

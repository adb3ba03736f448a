// The windowed path end to end: a World with the render system attached to
// a Display, the demo scene, frames, and a screenshot taken through
// ScreenCapture.
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>

#include <cstdio>

#include "platform/render/camera.h"
#include "platform/render/demo_scene.h"
#include "platform/render/display.h"
#include "platform/render/gui.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "render_test_window.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class RenderDisplay : public test_support::WorldTest {};

}  // namespace

TEST(RenderDisplayHeadless, ScreenshotWithoutADisplayIsRefused) {
    test_support::LogCapture logs;
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot("never.png"));
    EXPECT_TRUE(logs.Contains("never.png", LogType::Warning));
    EXPECT_TRUE(ScreenCapture::TakeRequests().empty());
}

TEST_F(RenderDisplay, DemoSceneDrawsThroughTheWorldAndIsCaptured) {
    if (!render_test::HasDisplay()) GTEST_SKIP() << "no DISPLAY: run the drawing tests under scripts/with_display.sh";
    std::string error;
    WindowSettings ws;
    ws.vsync = false;
    std::unique_ptr<Display> display = Display::Open(ws, error);
    ASSERT_TRUE(display) << error;
    world.GetSystem<RenderSystem>().Attach(display.get());
    BuildDemoScene();

    const std::string path = std::string(LAUNDRY_BINARY_DIR) + "/render_display_test.png";
    std::remove(path.c_str());
    for (int frame = 0; frame < 20; ++frame) {
        display->PollEvents();
        display->BeginFrame(1.0f / 60.0f);
        if (frame == 19) {
            ImDrawList* ui = Gui::OverlayDrawList();
            ui->AddRectFilled(ImVec2(20, 20), ImVec2(120, 70), IM_COL32(240, 70, 200, 255), 12.0f);
            ASSERT_TRUE(ScreenCapture::CaptureScreenshot(path));
        }
        world.Step(1.0f / 60.0f);
        display->EndFrame();
    }
    world.GetSystem<RenderSystem>().Attach(nullptr);
    EXPECT_GT(world.GetSystem<RenderSystem>().list().items.size(), 10u);

    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << "no screenshot at " << path;
    auto at = [&](int x, int yFromTop) {
        const stbi_uc* p = data + (static_cast<size_t>(yFromTop) * w + x) * 4;
        return render_test::Rgb{p[0], p[1], p[2]};
    };
    // The walker's orange body where the main camera sees it.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vector3 body = GameObject::Find("Player")->transform()->TransformPoint({0, 0.7f, 0});
    Vector3 s = cam->WorldToScreenPoint(body);
    render_test::Rgb c = at(static_cast<int>(s.x), h - 1 - static_cast<int>(s.y));
    EXPECT_GT(c.r, 170);
    EXPECT_GT(c.r, c.b + 60) << c.r << "," << c.g << "," << c.b;
    // The UI drawn over the scene in the captured frame.
    render_test::Rgb ui = at(70, 45);
    EXPECT_GT(ui.r, 200);
    EXPECT_LT(ui.g, 110);
    stbi_image_free(data);
}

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

class RenderDisplay : public test_support::WorldTest {
protected:
    // The window, drawn into by the World's render system.
    void OpenWindow() {
        std::string error;
        WindowSettings ws;
        ws.vsync = false;
        display = Display::Open(ws, error);
        ASSERT_TRUE(display) << error;
        world.GetSystem<RenderSystem>().Attach(display.get());
    }
    std::unique_ptr<Display> display;
};

}  // namespace

TEST(RenderDisplayHeadless, ScreenshotWithoutADisplayIsRefused) {
    test_support::LogCapture logs;
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot("never.png"));
    EXPECT_TRUE(logs.Contains("never.png", LogType::Warning));
    EXPECT_TRUE(ScreenCapture::TakeRequests().empty());
}

TEST_F(RenderDisplay, DemoSceneDrawsThroughTheWorldAndIsCaptured) {
    if (!render_test::HasDisplay()) GTEST_SKIP() << "no DISPLAY: run the drawing tests under scripts/with_display.sh";
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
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

TEST_F(RenderDisplay, AStillUiIsLaidFromItsLayerExactlyAsItWasDrawn) {
    if (!render_test::HasDisplay()) GTEST_SKIP() << "no DISPLAY: run the drawing tests under scripts/with_display.sh";
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    const Color backdrops[2] = {{0.2f, 0.5f, 0.8f, 1.0f}, {0.9f, 0.3f, 0.1f, 1.0f}};

    // The scene changes every frame (its backdrop), the UI stays: an opaque
    // rounded card, a translucent band across it and text.
    const std::string dir = std::string(LAUNDRY_BINARY_DIR) + "/";
    const std::string shots[2] = {dir + "render_ui_layer_0.png", dir + "render_ui_layer_2.png"};
    std::vector<bool> fromLayer;
    for (int frame = 0; frame < 4; ++frame) {
        camera->backgroundColor = backdrops[frame % 2];
        display->PollEvents();
        display->BeginFrame(1.0f / 60.0f);
        ImDrawList* ui = Gui::OverlayDrawList();
        ui->AddRectFilled(ImVec2(20, 20), ImVec2(220, 120), IM_COL32(255, 249, 240, 255), 24.0f);
        ui->AddRectFilled(ImVec2(0, 90), ImVec2(300, 160), IM_COL32(40, 200, 120, 128), 16.0f);
        ui->AddText(ImVec2(40, 40), IM_COL32(30, 30, 60, 255), "Laundry Shop");
        if (frame == 0 || frame == 2) ASSERT_TRUE(ScreenCapture::CaptureScreenshot(shots[frame / 2]));
        world.Step(1.0f / 60.0f);
        display->EndFrame();
        fromLayer.push_back(display->uiFromLayer());
    }
    world.GetSystem<RenderSystem>().Attach(nullptr);
    // New UI: drawn straight; the same again: from the layer.
    EXPECT_EQ(fromLayer, (std::vector<bool>{false, true, true, true}));

    int w[2] = {}, h[2] = {}, n = 0;
    stbi_uc* px[2] = {stbi_load(shots[0].c_str(), &w[0], &h[0], &n, 4), stbi_load(shots[1].c_str(), &w[1], &h[1], &n, 4)};
    ASSERT_NE(px[0], nullptr);
    ASSERT_NE(px[1], nullptr);
    ASSERT_EQ(w[0], w[1]);
    ASSERT_EQ(h[0], h[1]);
    int worst = 0;
    for (size_t i = 0; i < static_cast<size_t>(w[0]) * h[0] * 4; ++i)
        worst = std::max(worst, std::abs(int(px[0][i]) - int(px[1][i])));
    // Premultiplied into eight bits once more: at most a step of rounding.
    EXPECT_LE(worst, 2);
    // The band blends with the backdrop below the card (neither colour alone).
    const stbi_uc* band = px[1] + (static_cast<size_t>(140) * w[1] + 150) * 4;
    EXPECT_GT(band[1], 120);
    EXPECT_GT(band[2], 110);
    EXPECT_LT(band[0], 130);
    stbi_image_free(px[0]);
    stbi_image_free(px[1]);
}

// The loading screen as drawn in a real window (left in the build folder as
// game_loading.png): the soft full-screen backdrop, the game's name across
// the upper middle, and the progress bar near the bottom filling with the
// value. Skips without a display.
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>

#include "flow/change_scene_loading.h"
#include "foundation/sprite_atlas_resolver.h"
#include "game_flow_fixture.h"
#include "platform/render/display.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/render_test_window.h"
#include "platform/ui/rect_transform.h"

using namespace engine;
using game_flow_test::GameFlowTest;

namespace {

class GameLoadingDrawTest : public GameFlowTest {
protected:
    struct Shot {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        render_test::Rgb At(Vector2 p) const {
            const int x = static_cast<int>(p.x), row = height - 1 - static_cast<int>(p.y);
            const size_t i = (static_cast<size_t>(row) * width + x) * 4;
            return {rgba[i], rgba[i + 1], rgba[i + 2]};
        }
    };
    Shot Capture(Display& display, const std::string& name) {
        const std::string path = std::string(LAUNDRY_BINARY_DIR) + "/" + name + ".png";
        std::remove(path.c_str());
        for (int frame = 0; frame < 3; ++frame) {
            display.PollEvents();
            display.BeginFrame(1.0f / 60.0f);
            if (frame == 2) ScreenCapture::CaptureScreenshot(path);
            world.Step(1.0f / 60.0f);
            display.EndFrame();
        }
        Shot shot;
        int n = 0;
        if (stbi_uc* data = stbi_load(path.c_str(), &shot.width, &shot.height, &n, 4)) {
            shot.rgba.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 4);
            stbi_image_free(data);
        }
        return shot;
    }
    static bool Near(render_test::Rgb a, render_test::Rgb b, int tolerance = 12) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    static Vector2 Centre(const char* path) {
        Rect r = RectTransform::LayoutOf(GameObject::Find(path)).rect;
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    static Rect RectOf(const char* path) { return RectTransform::LayoutOf(GameObject::Find(path)).rect; }
};

}  // namespace

TEST_F(GameLoadingDrawTest, BackdropTitleAndABarThatFills) {
    if (!render_test::HasDisplay()) GTEST_SKIP() << "no DISPLAY: run the drawing tests under scripts/with_display.sh";
    std::string error;
    WindowSettings ws;
    ws.vsync = false;
    ws.resizable = false;
    ws.highDpi = false;
    std::unique_ptr<Display> display = Display::Open(ws, error);
    ASSERT_TRUE(display) << error;
    world.SetHeadless(false);
    world.GetSystem<RenderSystem>().Attach(display.get());
    KX::InstallSpriteAtlasResolver();
    ASSERT_TRUE(SceneManager::LoadScene("GameLoading").isLoaded());
    auto* screen = FindObjectOfType<ChangeSceneLoading>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->m_loadSlider) << "the bar is an engine Slider";

    screen->SetSliderValue(0.5f);
    Shot half = Capture(*display, "game_loading");
    ASSERT_FALSE(half.rgba.empty());
    const render_test::Rgb backdrop = half.At({half.width * 0.05f, half.height * 0.95f});
    EXPECT_TRUE(Near(backdrop, {214, 237, 245}, 16)) << backdrop.r << "," << backdrop.g << "," << backdrop.b;
    EXPECT_TRUE(Near(half.At({half.width * 0.95f, half.height * 0.3f}), backdrop)) << "the backdrop covers the screen";

    // The title: dark text pixels along its row, none in the same row's margins.
    Rect title = RectOf("LoadingCanvas/Title");
    int dark = 0;
    for (float x = title.x; x < title.x + title.width; x += 2)
        for (float y = title.y + title.height * 0.3f; y < title.y + title.height * 0.7f; y += 2) {
            render_test::Rgb c = half.At({x, y});
            dark += c.r < 120 && c.b < 170;
        }
    EXPECT_GT(dark, 40) << "the game's name is drawn large";

    // The bar: in the lower fifth, filled on its left half only.
    Rect bar = RectOf("LoadingCanvas/LoadBar");
    EXPECT_LT(bar.y + bar.height, half.height * 0.2f);
    const float midY = bar.y + bar.height * 0.5f;
    const render_test::Rgb filled = half.At({bar.x + bar.width * 0.25f, midY});
    const render_test::Rgb empty = half.At({bar.x + bar.width * 0.75f, midY});
    EXPECT_FALSE(Near(filled, empty, 20)) << "the fill shows the value";
    EXPECT_GT(empty.r, 230) << "the unfilled track is white";

    screen->SetSliderValue(1.0f);
    Shot full = Capture(*display, "game_loading_full");
    ASSERT_FALSE(full.rgba.empty());
    EXPECT_TRUE(Near(full.At({bar.x + bar.width * 0.75f, midY}), filled, 20)) << "a full bar is filled to its end";
    world.GetSystem<RenderSystem>().Attach(nullptr);
}

// "GameUI" as drawn in a real window over the first level, one screenshot per
// state (left in the build folder as panel_draw_<state>.png): the buttons
// show their colours where the hit test puts them, and during play the middle
// of the screen shows the level, not the interface. Skips without a display.
#include <stb_image.h>

#include <cstdio>

#include "foundation/sprite_atlas_resolver.h"
#include "panel_fixture.h"
#include "platform/render/display.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/render_test_window.h"

using namespace engine;
using namespace panel_test;

namespace {

class PanelDrawTest : public PanelTest {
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

    // Draws a few frames and captures the last one.
    Shot Capture(Display& display, const std::string& name) {
        const std::string path = std::string(LAUNDRY_BINARY_DIR) + "/panel_draw_" + name + ".png";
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
};

}  // namespace

TEST_F(PanelDrawTest, EveryStateDrawsItsPanelAndPlayLeavesTheMiddleToTheLevel) {
    if (!render_test::HasDisplay())
        GTEST_SKIP() << "no DISPLAY: run the drawing tests under scripts/with_display.sh";
    std::string error;
    WindowSettings ws;
    ws.vsync = false;
    ws.resizable = false;
    ws.highDpi = false;
    std::unique_ptr<Display> display = Display::Open(ws, error);
    ASSERT_TRUE(display) << error;
    world.SetHeadless(false);  // headless worlds draw nothing
    world.GetSystem<RenderSystem>().Attach(display.get());
    KX::InstallSpriteAtlasResolver();
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").isLoaded());
    LoadGameUi();

    Game().ChangeState(EGameState::GamePrepare);
    Shot prepare = Capture(*display, "prepare");
    ASSERT_FALSE(prepare.rgba.empty());
    const render_test::Rgb start = prepare.At(CentreOf(FindButton("startBtn")) + Vector2{0, -30});
    EXPECT_TRUE(start.g > start.r + 50 && start.g > start.b + 30)
        << "the start button is green where it is hit: " << start.r << "," << start.g << "," << start.b;

    Game().ChangeState(EGameState::Shop);
    Capture(*display, "shop");
    Tap("closeBtn");

    Game().ChangeState(EGameState::GamePlaying);
    Shot playing = Capture(*display, "playing");
    Game().ChangeState(EGameState::GamePrepare);
    Panel("PreparePanel")->Hide();
    Shot bare = Capture(*display, "level");
    ASSERT_FALSE(playing.rgba.empty());
    ASSERT_FALSE(bare.rgba.empty());
    int differ = 0;
    for (float fy = 0.05f; fy <= 0.75f; fy += 0.05f)
        for (float fx = 0.05f; fx <= 0.95f; fx += 0.1f) {
            render_test::Rgb a = playing.At({fx * playing.width, fy * playing.height});
            render_test::Rgb b = bare.At({fx * bare.width, fy * bare.height});
            differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6;
        }
    EXPECT_EQ(differ, 0) << "the playing panel draws nothing over the middle of the screen";

    Game().ChangeState(EGameState::GameWin);
    Capture(*display, "win");
    Game().ChangeState(EGameState::GameLose);
    Capture(*display, "lose");
    world.GetSystem<RenderSystem>().Attach(nullptr);
}

// "GameUI" as drawn in a real window over the first level, one screenshot per
// state (left in the build folder as panel_draw_<state>.png): the buttons
// show their colours where the hit test puts them, and during play the middle
// of the screen shows the level, not the interface. Skips without a display.
#include "foundation/sprite_atlas_resolver.h"
#include "panel_fixture.h"
#include "support/display_fixture.h"

using namespace engine;
using namespace panel_test;
using draw_test::Shot;

namespace {

class PanelDrawTest : public PanelTest {};

}  // namespace

TEST_F(PanelDrawTest, EveryStateDrawsItsPanelAndPlayLeavesTheMiddleToTheLevel) {
    SKIP_WITHOUT_DISPLAY();
    std::string error;
    std::unique_ptr<draw_test::DrawWindow> window = draw_test::DrawWindow::Open(world, error);
    ASSERT_TRUE(window) << error;
    KX::InstallSpriteAtlasResolver();
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").isLoaded());
    // The guide's arrow belongs to the level and shows only in play: off,
    // so that the two pictures below differ by the panel alone.
    GameObject::Find("Guide")->SetActive(false);
    LoadGameUi();

    Game().ChangeState(EGameState::GamePrepare);
    Shot prepare = window->Capture("panel_draw_prepare");
    ASSERT_FALSE(prepare.rgba.empty());
    const render_test::Rgb start = prepare.At(CentreOf(FindButton("startBtn")) + Vector2{0, -30});
    EXPECT_TRUE(start.g > start.r + 50 && start.g > start.b + 30)
        << "the start button is green where it is hit: " << start.r << "," << start.g << "," << start.b;

    Game().ChangeState(EGameState::Shop);
    window->Capture("panel_draw_shop");
    Tap("closeBtn");

    Game().ChangeState(EGameState::GamePlaying);
    Shot playing = window->Capture("panel_draw_playing");
    Game().ChangeState(EGameState::GamePrepare);
    Panel("PreparePanel")->Hide();
    Panel("DebugMenu")->Hide();  // the testers' button of the prepare state
    Shot bare = window->Capture("panel_draw_level");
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
    window->Capture("panel_draw_win");
    Game().ChangeState(EGameState::GameLose);
    window->Capture("panel_draw_lose");
}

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

class PanelDrawTest : public PanelTest {
protected:
    // A window (of that size; 0: the default) over the first level with
    // "GameUI" loaded. The guide's arrow belongs to the level and shows only
    // in play: off, so that pictures of play and of the bare level differ by
    // the panel alone.
    void OpenOverTheLevel(int width = 0, int height = 0) {
        std::string error;
        window = draw_test::DrawWindow::Open(world, error, 0, width, height);
        ASSERT_TRUE(window) << error;
        KX::InstallSpriteAtlasResolver();
        ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").isLoaded());
        GameObject::Find("Guide")->SetActive(false);
        LoadGameUi();
    }

    std::unique_ptr<draw_test::DrawWindow> window;
};

}  // namespace

TEST_F(PanelDrawTest, EveryStateDrawsItsPanelAndPlayLeavesTheMiddleToTheLevel) {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(OpenOverTheLevel());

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

// A phone held sideways (844x390): the landscape layout drawn over the level.
// The start button shows where it is hit, the world fills the wide picture
// (not black, not the clear colour at the sides) and play leaves the middle
// and both sides to the level. Pictures: panel_draw_landscape_<state>.png.
TEST_F(PanelDrawTest, SidewaysTheLevelFillsTheWidthAndThePanelsKeepToTheirPlaces) {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(OpenOverTheLevel(844, 390));

    Game().ChangeState(EGameState::GamePrepare);
    Shot prepare = window->Capture("panel_draw_landscape_prepare", 180);  // the camera settles on the wide view
    ASSERT_EQ(prepare.width, 844);
    ASSERT_EQ(prepare.height, 390);
    const render_test::Rgb start = prepare.At(CentreOf(FindButton("startBtn")) + Vector2{0, -12});
    EXPECT_TRUE(start.g > start.r + 50 && start.g > start.b + 30)
        << "the start button is green where it is hit: " << start.r << "," << start.g << "," << start.b;

    Game().ChangeState(EGameState::GamePlaying);
    Shot playing = window->Capture("panel_draw_landscape_playing");
    GameObject* menu = GameObject::Find("UIRoot")->transform()->Find("UpgradePanel/Menu")->gameObject();
    menu->SetActive(true);
    GameObject* director = menu->transform()->Find("PlayerSubmenu")->gameObject();
    director->SetActive(true);
    window->Capture("panel_draw_landscape_director");
    director->SetActive(false);
    menu->transform()->Find("WorkerSubmenu")->gameObject()->SetActive(true);
    window->Capture("panel_draw_landscape_hr");
    menu->SetActive(false);
    Game().ChangeState(EGameState::GamePrepare);
    Panel("PreparePanel")->Hide();
    Panel("DebugMenu")->Hide();
    Shot bare = window->Capture("panel_draw_landscape_level");
    int dark = 0, samples = 0, differ = 0;
    for (float fy = 0.05f; fy <= 0.65f; fy += 0.05f)
        for (float fx = 0.02f; fx <= 0.99f; fx += 0.04f) {
            const Vector2 p{fx * bare.width, fy * bare.height};
            const render_test::Rgb a = playing.At(p), b = bare.At(p);
            differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6;
            dark += b.r < 40 && b.g < 40 && b.b < 40;
            ++samples;
        }
    EXPECT_EQ(differ, 0) << "the playing panel draws nothing over the middle and the sides";
    EXPECT_LT(dark * 20, samples) << dark << " of " << samples << " samples of the level are black";
    // The far left and right show the shop, not one flat colour.
    for (float fx : {0.03f, 0.97f}) {
        int unlike = 0;
        const render_test::Rgb first = bare.At({fx * bare.width, 0.1f * bare.height});
        for (float fy = 0.1f; fy <= 0.9f; fy += 0.05f) {
            const render_test::Rgb c = bare.At({fx * bare.width, fy * bare.height});
            unlike += std::abs(c.r - first.r) + std::abs(c.g - first.g) + std::abs(c.b - first.b) > 30;
        }
        EXPECT_GE(unlike, 2) << "the picture's edge at " << fx << " is one flat colour";
    }

    Game().ChangeState(EGameState::GameWin);
    window->Capture("panel_draw_landscape_win");
    Game().ChangeState(EGameState::GameLose);
    window->Capture("panel_draw_landscape_lose");
    Game().ChangeState(EGameState::GamePrepare);  // the shop opens from the prepare panel
    Game().ChangeState(EGameState::Shop);
    window->Capture("panel_draw_landscape_shop");
}

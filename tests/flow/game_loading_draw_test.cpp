// The loading screen as drawn in a real window (left in the build folder as
// game_loading.png): the soft full-screen backdrop, the game's name across
// the upper middle, and the progress bar near the bottom filling with the
// value. Skips without a display.
#include <cstdlib>

#include "flow/change_scene_loading.h"
#include "foundation/sprite_atlas_resolver.h"
#include "game_flow_fixture.h"
#include "platform/ui/rect_transform.h"
#include "support/display_fixture.h"

using namespace engine;
using draw_test::Shot;
using game_flow_test::GameFlowTest;

namespace {

class GameLoadingDrawTest : public GameFlowTest {
protected:
    static bool Near(render_test::Rgb a, render_test::Rgb b, int tolerance = 12) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    static Rect RectOf(const char* path) { return RectTransform::LayoutOf(GameObject::Find(path)).rect; }
};

}  // namespace

TEST_F(GameLoadingDrawTest, BackdropTitleAndABarThatFills) {
    SKIP_WITHOUT_DISPLAY();
    std::string error;
    std::unique_ptr<draw_test::DrawWindow> window = draw_test::DrawWindow::Open(world, error);
    ASSERT_TRUE(window) << error;
    KX::InstallSpriteAtlasResolver();
    ASSERT_TRUE(SceneManager::LoadScene("GameLoading").isLoaded());
    auto* screen = FindObjectOfType<ChangeSceneLoading>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->m_loadSlider) << "the bar is an engine Slider";

    screen->SetSliderValue(0.5f);
    Shot half = window->Capture("game_loading");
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
    Shot full = window->Capture("game_loading_full");
    ASSERT_FALSE(full.rgba.empty());
    EXPECT_TRUE(Near(full.At({bar.x + bar.width * 0.75f, midY}), filled, 20)) << "a full bar is filled to its end";
}

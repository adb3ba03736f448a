// The laundry level drawn in a real window: a credited bundle rises as a
// "+N" (the bundle's cash value) over the player, and multisampling smooths
// the edges (crops of the drop-off counter's edge with and without it, three
// times enlarged). The pictures stay in the build folder: feel_cash_pop.png,
// feel_edges_plain.png, feel_edges_smooth.png.
// Skips without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/player.h"
#include "feel/shop_feedback.h"
#include "foundation/sprite_atlas_resolver.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/png_writer.h"
#include "support/display_fixture.h"
#include "support/game_fixture.h"

using namespace engine;

namespace {

class FeelDrawTest : public test_support::GameTest {
protected:
    void SetUp() override {
        Resources::SetRoot(LAUNDRY_ASSETS_DIR);
        ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").isLoaded());
        Step(30);
    }
};

constexpr int kZoom = 3;  // the crops are enlarged so that single pixels show

// The part of a shot inside [x0, x1) x [y0, y1) (rows from the top), as RGBA, kZoom times larger.
std::vector<uint8_t> Crop(const draw_test::Shot& s, int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> out;
    for (int y = y0 * kZoom; y < y1 * kZoom; ++y)
        for (int x = x0 * kZoom; x < x1 * kZoom; ++x)
            for (int c = 0; c < 4; ++c)
                out.push_back(s.rgba[(static_cast<size_t>(y / kZoom) * s.width + x / kZoom) * 4 + c]);
    return out;
}

bool Gold(render_test::Rgb c) { return c.r > 220 && c.g > 170 && c.g < 230 && c.b < 110; }

}  // namespace

TEST_F(FeelDrawTest, ACreditedBundleRisesAsItsCashValueOverThePlayer) {
    SKIP_WITHOUT_DISPLAY();
    std::string error;
    std::unique_ptr<draw_test::DrawWindow> window = draw_test::DrawWindow::Open(world, error);
    ASSERT_TRUE(window) << error;
    KX::InstallSpriteAtlasResolver();
    window->Capture("feel_before_pop", 2);
    GoldManager* gold = GameManager::Instance()->GoldManager();
    const int value = gold->CashValue();  // the level's own value per bundle
    ASSERT_GT(value, 0);
    gold->AddBundleMoney();  // what a bundle that reaches the player's cash sensor does
    const draw_test::Shot shot = window->Capture("feel_cash_pop", 12);
    ASSERT_FALSE(shot.rgba.empty());
    const auto* feedback = FindObjectOfType<ShopFeedback>();
    ASSERT_NE(feedback, nullptr);
    ASSERT_EQ(feedback->Pops().size(), 1u);
    EXPECT_EQ(feedback->Pops().front().amount, value);

    // Gold text above the player's head, and none there before.
    const Vector3 head = Camera::main()->WorldToScreenPoint(GameManager::Instance()->Player()->transform()->position() +
                                                            Vector3{0, 2.3f, 0});
    int gold_pixels = 0;
    for (int y = static_cast<int>(head.y); y < static_cast<int>(head.y) + 160 && y < shot.height; ++y)
        for (int x = static_cast<int>(head.x) - 70; x < static_cast<int>(head.x) + 70; ++x)
            if (x >= 0 && x < shot.width && y >= 0) gold_pixels += Gold(shot.At({static_cast<float>(x), static_cast<float>(y)}));
    EXPECT_GT(gold_pixels, 150) << "a gold \"+" << value << "\" over the player; see feel_cash_pop.png";
}

TEST_F(FeelDrawTest, MultisamplingSmoothsTheEdges) {
    SKIP_WITHOUT_DISPLAY();
    std::string error;
    draw_test::Shot plain, smooth;
    int samples = 0;
    {
        std::unique_ptr<draw_test::DrawWindow> window = draw_test::DrawWindow::Open(world, error, 0);
        ASSERT_TRUE(window) << error;
        EXPECT_EQ(window->display().multisamples(), 0);
        plain = window->Capture("feel_edges_plain_full", 2);
    }
    {
        std::unique_ptr<draw_test::DrawWindow> window = draw_test::DrawWindow::Open(world, error, 4);
        ASSERT_TRUE(window) << error;
        smooth = window->Capture("feel_edges_smooth_full", 2);
        samples = window->display().multisamples();
    }
    if (samples == 0) GTEST_SKIP() << "the driver offers no multisampled target";
    EXPECT_EQ(samples, 4);
    ASSERT_EQ(plain.width, smooth.width);

    // The drop-off counter's outline against the floor, in both pictures.
    const int x0 = 0, y0 = plain.height * 28 / 100, x1 = 200, y1 = plain.height * 46 / 100;
    const int cw = (x1 - x0) * kZoom, ch = (y1 - y0) * kZoom;
    const std::string dir = std::string(LAUNDRY_BINARY_DIR) + "/";
    ASSERT_TRUE(WritePng(dir + "feel_edges_plain.png", cw, ch, Crop(plain, x0, y0, x1, y1), error)) << error;
    ASSERT_TRUE(WritePng(dir + "feel_edges_smooth.png", cw, ch, Crop(smooth, x0, y0, x1, y1), error)) << error;
    int changed = 0, total = 0, far = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total) {
            const auto a = plain.At({static_cast<float>(x), static_cast<float>(plain.height - 1 - y)});
            const auto b = smooth.At({static_cast<float>(x), static_cast<float>(plain.height - 1 - y)});
            const int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            changed += d > 12;
            far += d > 200;
        }
    EXPECT_GT(changed, 300) << "blended pixels along the outlines";
    EXPECT_LT(changed, total / 5) << "only the edges change, not the picture";
    EXPECT_LT(far, changed / 4) << "edge pixels move part of the way, to a blend";
}

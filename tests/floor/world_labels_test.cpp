// The labels over the shipped first level (prices, area counts, signs,
// "MAX"): big enough to read on a phone from the game camera; and the
// stations in play on the smallest window, under the coin display, at
// every stage of the shop as the view pulls back.
#include <cmath>
#include <string>
#include <vector>

#include "floor/game_manager.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/render_camera.h"
#include "platform/ui/text_mesh.h"
#include "player/camera_follow.h"
#include "support/shop_stations.h"
#include "support/world_fixture.h"
#include "upgrades/level_goal.h"
#include "upgrades/unlock_area.h"

using namespace engine;

namespace {

class WorldLabelsTest : public test_support::WorldTest {
protected:
    void SetUp() override { Resources::SetRoot(LAUNDRY_ASSETS_DIR); }
};

// DejaVu's digits and capitals stand 0.73 of the line height.
constexpr float kCapHeight = 0.73f;

// Every label the camera shows on a 540x960 screen; how many there were.
int ExpectLabelsReadable(const RenderCamera& view, const std::string& stage) {
    int seen = 0;
    for (TextMesh* label : FindObjectsOfType<TextMesh>(true)) {
        Vector2 at;
        float px = 0;
        const std::string path = label->gameObject()->name() + " under " +
                                 (label->transform()->parent() ? label->transform()->parent()->gameObject()->name()
                                                               : std::string("the scene"));
        if (!label->ScreenPlacement(view, 540, 960, at, px) || at.x < 0 || at.x > 540 || at.y < 0 || at.y > 960)
            continue;
        ++seen;
        EXPECT_GE(px * kCapHeight, 14.0f) << stage << ": " << path << " '" << label->text << "'";
        EXPECT_GT(label->outlineWidth, 0.0f) << path << " keeps an outline on light floors";
        EXPECT_GT(label->outlineColor.a, 0.5f) << path;
    }
    return seen;
}

TEST_F(WorldLabelsTest, EveryLabelInViewReadsAtLeast14PixelsOnTheSmallestWindow) {
    Screen::SetSize(540, 960);
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").IsValid());
    Step(1, 1.0f / 60);  // the camera takes up its place behind the player
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_GE(ExpectLabelsReadable(camera->ToRenderCamera(), "first screen"), 8)
        << "the counters', machines' and zones' labels are in view";
}

// The smallest window, the coin display's band (about 80 pixels) and a
// little more kept clear at the top, a few pixels at the other edges.
constexpr float kHudBand = 100.0f, kEdge = 8.0f;

// Stage k: the first k zones of the goal bought, in the order the level
// teaches them, the player where it starts and the camera settled. At each
// the stations in play lie whole on screen under the coin display, and the
// labels still read.
TEST_F(WorldLabelsTest, TheShopInPlayFitsTheSmallestWindowAtEveryStage) {
    Screen::SetSize(540, 960);
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").IsValid());
    Step(1, 1.0f / 60);
    auto* goal = FindObjectOfType<LevelGoal>();
    auto* follow = FindObjectOfType<CameraFollow>();
    ASSERT_TRUE(goal && follow);
    ASSERT_GE(goal->TotalCount(), 8);
    float lastDistance = 0.0f;
    for (int stage = 0; stage <= goal->TotalCount(); ++stage) {
        if (stage > 0) ASSERT_NO_FATAL_FAILURE(test_support::BuyGoalZone(*goal, stage));
        Step(8 * 30, 1.0f / 30);  // the view eases out to the stage's distance
        ASSERT_EQ(goal->BoughtCount(), stage);
        const std::string name = "stage " + std::to_string(stage);
        EXPECT_GE(follow->CurrentDistance(), lastDistance) << name << ": the view only ever pulls back";
        lastDistance = follow->CurrentDistance();
        const RenderCamera view = Camera::main()->ToRenderCamera();
        for (GameObject* station : test_support::StationsInPlay()) {
            const std::string outside =
                test_support::CornerOutside(station, view, 540, 960, kEdge, kEdge, 540 - kEdge, 960 - kHudBand);
            EXPECT_TRUE(outside.empty()) << name << ": " << station->name() << "/" << outside << " on the 540x960 screen";
        }
        ExpectLabelsReadable(view, name);
    }
    EXPECT_GT(lastDistance, follow->distance - 0.01f);
}

}  // namespace

// The view pulls back as the level's zones are bought: a distance per count
// bought, the last one kept past the end of the list, eased by the camera.
#include "player/camera_follow.h"
#include "upgrades/level_goal.h"
#include "upgrades/shop_view_distance.h"
#include "upgrades/unlock_area.h"
#include "upgrades_fixture.h"

using namespace engine;
using namespace upgrades_test;

namespace {

class ShopViewDistanceTest : public UpgradesTest {
protected:
    void SetUp() override {
        LoadLevel(R"({"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "ProducerManager"}]},
            {"name": "Gold", "components": [{"type": "GoldManager", "nowMoney": 0}]},
            {"name": "Hero", "tag": "Player", "position": [0, 0, 0]},
            {"name": "Cam", "id": "cam", "tag": "MainCamera", "components": [{"type": "Camera"},
               {"type": "CameraFollow", "distance": 20, "zoomSharpness": 2}]},
            {"name": "Prize", "id": "prize", "active": false},
            {"prefab": "unlock_zone", "name": "First", "position": [10, 0, 0], "overrides": {
               "Area:UnlockArea": {"goldForUnlock": 10, "forUnlockObj": "#prize", "showObjs": ["#second"]}}},
            {"prefab": "unlock_zone", "name": "Second", "id": "second", "active": false, "position": [20, 0, 0],
             "overrides": {"Area:UnlockArea": {"goldForUnlock": 10, "forUnlockObj": "#prize", "showObjs": ["#third"]}}},
            {"prefab": "unlock_zone", "name": "Third", "id": "third", "active": false, "position": [30, 0, 0],
             "overrides": {"Area:UnlockArea": {"goldForUnlock": 10, "forUnlockObj": "#prize"}}},
            {"name": "Goal", "id": "goal", "components": [
               {"type": "LevelGoal", "unlockAreas": ["First/Area", "Second/Area", "Third/Area"]},
               {"type": "ShopViewDistance", "goal": "#goal", "follow": "#cam", "distances": [20, 26], "cornerPullBacks": [0, 0, 0.25]}]})");
        Step(1, kDt);
        follow = Get<CameraFollow>("Cam");
        ASSERT_NE(follow, nullptr);
    }
    // Buys zone `name` and lets the camera settle for `seconds`.
    void Buy(const std::string& name, float seconds) {
        Get<UnlockArea>(name + "/Area")->Unlock();
        Step(static_cast<int>(seconds / kDt), kDt);
    }
    CameraFollow* follow = nullptr;
};

}  // namespace

TEST_F(ShopViewDistanceTest, EachZoneBoughtPullsTheViewBackToItsDistance) {
    EXPECT_FLOAT_EQ(follow->CurrentDistance(), 20.0f) << "nothing bought: the first entry";
    Buy("First", 0.25f);
    // `distance` is the goal and changes at once, while CurrentDistance() is where the view is now
    // and trails behind it.
    EXPECT_FLOAT_EQ(follow->distance, 26.0f);
    // A quarter of a second is short enough to catch the view between 20 and 26: above 20.5 it has
    // moved, below 25 it has not jumped.
    EXPECT_GT(follow->CurrentDistance(), 20.5f) << "on its way";
    EXPECT_LT(follow->CurrentDistance(), 25.0f) << "eased, not jumped";
    // Six more seconds let the easing come within 0.01 of 26.
    Step(static_cast<int>(6.0f / kDt), kDt);
    EXPECT_NEAR(follow->CurrentDistance(), 26.0f, 0.01f);
    // Counts 2 and 3 have no entry of their own, so the view must stay at 26 and neither fall back
    // to 20 nor read beyond the list.
    Buy("Second", 1.0f);
    Buy("Third", 1.0f);
    EXPECT_NEAR(follow->CurrentDistance(), 26.0f, 0.01f) << "past the list: its last entry";
}

// The corner pull-back follows the count bought the same way: none in the
// small shop, a quarter once two zones are bought, kept past the list.
TEST_F(ShopViewDistanceTest, TheCornerPullBackFollowsTheZonesBought) {
    const struct {
        const char* buy;
        float pullBack;
    } steps[] = {{nullptr, 0.0f}, {"First", 0.0f}, {"Second", 0.25f}, {"Third", 0.25f}};
    for (const auto& step : steps) {
        if (step.buy) Buy(step.buy, 0.1f);
        EXPECT_FLOAT_EQ(follow->cornerPullBack, step.pullBack) << (step.buy ? step.buy : "nothing bought");
    }
}

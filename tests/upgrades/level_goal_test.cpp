// The level goal: won once every listed zone is bought (a zone still out of
// sight does not count as bought), only while the game is played, once; the
// money the level earned; the label that shows both.
#include "platform/ui/text.h"
#include "upgrades/level_goal.h"
#include "upgrades/ui_level_goal_label.h"
#include "upgrades/unlock_area.h"
#include "upgrades_fixture.h"

using namespace engine;
using namespace upgrades_test;

namespace {

class LevelGoalTest : public UpgradesTest {
protected:
    // Two zones; the second waits out of sight under "Later" until the first is bought.
    void LoadGoal() {
        LoadLevel(R"({"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "ProducerManager"}]},
            {"name": "Gold", "components": [{"type": "GoldManager", "nowMoney": 0}]},
            {"name": "Prize", "id": "prize", "active": false},
            {"prefab": "unlock_zone", "name": "First", "position": [10, 0, 0], "overrides": {
               "Area:UnlockArea": {"goldForUnlock": 10, "forUnlockObj": "#prize", "showObjs": ["#later"]}}},
            {"prefab": "unlock_zone", "name": "Later", "id": "later", "active": false, "position": [20, 0, 0],
             "overrides": {"Area:UnlockArea": {"goldForUnlock": 10, "forUnlockObj": "#prize"}}},
            {"name": "Goal", "components": [{"type": "LevelGoal", "unlockAreas": ["First/Area", "Later/Area"]}]},
            {"name": "Label", "id": "label", "components": [{"type": "Text", "text": "-"},
               {"type": "UILevelGoalLabel", "label": "#label"}]},
            {"name": "Earned", "id": "earned", "components": [{"type": "Text", "text": "-"},
               {"type": "UILevelGoalLabel", "label": "#earned", "showEarned": true, "earnedPrefix": "+"}]})");
        Step(1, kDt);
        goal = Get<LevelGoal>("Goal");
    }
    static UnlockArea* Zone(const std::string& name) { return Get<UnlockArea>(name + "/Area"); }
    static std::string Text(const std::string& name) { return Get<engine::Text>(name)->text; }

    LevelGoal* goal = nullptr;
};

}  // namespace

TEST_F(LevelGoalTest, AllZonesBoughtWhilePlayingWinsOnceAndTheLabelCounts) {
    GameController& game = MakeController();
    game.ChangeState(EGameState::GamePlaying);
    LoadGoal();
    EXPECT_EQ(goal->TotalCount(), 2);
    EXPECT_EQ(goal->BoughtCount(), 0) << "a zone out of sight is not bought";
    EXPECT_EQ(Text("Label"), "0/2");

    Zone("First")->Unlock();
    Step(1, kDt);
    EXPECT_EQ(goal->BoughtCount(), 1);
    EXPECT_EQ(Text("Label"), "1/2");
    EXPECT_EQ(game.GameState(), EGameState::GamePlaying);

    Zone("Later")->Unlock();
    test_support::LogCapture logs;
    Step(1, kDt);
    EXPECT_TRUE(goal->IsComplete());
    EXPECT_EQ(game.GameState(), EGameState::GameWin);
    EXPECT_EQ(Text("Label"), "2/2");
    game.ChangeState(EGameState::GamePlaying);  // played on: not won a second time
    Step(5, kDt);
    EXPECT_EQ(game.GameState(), EGameState::GamePlaying);
    int wins = 0;
    for (const auto& l : logs.lines) wins += l.second.find("the level is won") != std::string::npos;
    EXPECT_EQ(wins, 1);
}

TEST_F(LevelGoalTest, NoWinWithoutPlayOrWithoutAController) {
    LoadGoal();  // a level opened by itself
    Zone("First")->Unlock();
    Step(1, kDt);
    Zone("Later")->Unlock();
    Step(3, kDt);
    EXPECT_TRUE(goal->IsComplete());
    EXPECT_FALSE(goal->HasWon());

    GameController& game = MakeController();  // still preparing: waits for play
    game.ChangeState(EGameState::GamePrepare);
    Step(3, kDt);
    EXPECT_FALSE(goal->HasWon());
    game.ChangeState(EGameState::GamePlaying);
    EXPECT_TRUE(StepUntil([&] { return game.GameState() == EGameState::GameWin; }, 90))
        << "the goal looks for the game flow again within a second";
}

TEST_F(LevelGoalTest, EarnedMoneyAddsEveryRiseAndIgnoresSpending) {
    LoadGoal();
    SetMoney(50);
    Step(1, kDt);
    SetMoney(20);  // spent
    Step(1, kDt);
    SetMoney(45);
    Step(1, kDt);
    EXPECT_EQ(goal->EarnedMoney(), 75);
    EXPECT_EQ(Text("Earned"), "+75");
}

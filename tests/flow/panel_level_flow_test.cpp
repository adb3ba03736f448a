// The panels across level loads from the first scene: each load ends with
// exactly the prepare panel up, the win panel's button moves to the next
// level and the lose panel's reloads the same one.
#include "data/game_saver.h"
#include "flow/game_level_manager.h"
#include "panel_fixture.h"
#include "platform/ui/text.h"

using namespace engine;
using namespace panel_test;

namespace {

using Names = std::set<std::string>;

// These tests begin with StartGame instead of LoadGameUi, so the real start-up and level loader
// put the scenes in place.
class PanelLevelFlowTest : public PanelTest {
protected:
    static bool Loaded(const std::string& scene) { return SceneManager::GetSceneByName(scene).isLoaded(); }
};

}  // namespace

TEST_F(PanelLevelFlowTest, AfterStartUpExactlyThePreparePanelIsShown) {
    StartGame();
    EXPECT_TRUE(Loaded("Level_3010101"));
    EXPECT_TRUE(Loaded("GameUI"));
    EXPECT_EQ(Shown(), Names{"PreparePanel"});
    // The prepare panel holds shopBtn as well, but it stays hidden, leaving one button to press.
    EXPECT_EQ(ClickableButtons(), (Names{"startBtn"}));
}

TEST_F(PanelLevelFlowTest, NextButtonPassesTheLevelAndTheNewUiShowsOnlyPrepare) {
    StartGame();
    Tap("startBtn");
    Tap("winBtn");
    ASSERT_EQ(Shown(), Names{"WinPanel"});
    // Taken before the load because the handle turns false once its object is destroyed, while a
    // later lookup by name could find the new scene's WinPanel.
    Ref<GameObject> oldWinPanel = GameObject::Find("WinPanel");

    Tap("nextBtn");
    // The record moves on with the tap itself, before the next level has loaded.
    EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, 3010102);
    // The order matters: the scene change ends first, then the prepare state arrives, and one more
    // frame lets the new panels settle.
    ASSERT_TRUE(StepUntilChangeEnds());
    ASSERT_TRUE(StepUntil([] { return GameController::Instance()->GameState() == EGameState::GamePrepare; }));
    Step();
    EXPECT_TRUE(Loaded("Level_3010102"));
    EXPECT_FALSE(Loaded("Level_3010101"));
    EXPECT_FALSE(oldWinPanel) << "the previous GameUI is gone with its panels";
    EXPECT_EQ(Shown(), Names{"PreparePanel"});

    // The old panels' registrations are dropped; the new ones answer alone.
    Tap("startBtn");
    EXPECT_EQ(Shown(), Names{"PlayingPanel"});
    // Panels left over from the old scene would raise the count, for example from 5 to 10.
    EXPECT_EQ(GamePanelCount(), GameUiPanels().size());
}

// The texts of the shared interface scene that name a level follow the level loaded.
TEST_F(PanelLevelFlowTest, ThePreparePanelNamesTheLevelBeingPlayed) {
    // Looks the panel up on every call because each load replaces it. A missing object gives a
    // placeholder text, so the comparison fails readably instead of crashing.
    auto title = [](const char* name) {
        GameObject* panel = GameObject::Find("PreparePanel");
        Transform* t = panel ? panel->transform()->Find(std::string("Root/TitleCard/") + name) : nullptr;
        Text* text = t ? t->GetComponent<Text>() : nullptr;
        return text ? text->text : std::string("<no text>");
    };
    StartGame();
    EXPECT_EQ(title("Title"), "Laundry Shop");
    EXPECT_EQ(title("Subtitle"), "Wash, fold and grow your shop");
    Tap("startBtn");
    Tap("winBtn");
    Tap("nextBtn");
    ASSERT_TRUE(StepUntilChangeEnds());
    ASSERT_TRUE(StepUntil([] { return GameController::Instance()->GameState() == EGameState::GamePrepare; }));
    Step();
    EXPECT_EQ(title("Title"), "The Factory");
    EXPECT_EQ(title("Subtitle"), "Pack the parts, fill the truck");
}

TEST_F(PanelLevelFlowTest, RestartButtonReloadsTheSameLevel) {
    StartGame();
    Tap("startBtn");
    Tap("loseBtn");
    ASSERT_EQ(Shown(), Names{"LosePanel"});
    Tap("restartBtn");
    ASSERT_TRUE(StepUntilChangeEnds());
    // The state was GameLose before the tap, so reaching GamePrepare shows that the reload went
    // through.
    ASSERT_TRUE(StepUntil([] { return GameController::Instance()->GameState() == EGameState::GamePrepare; }));
    Step();
    EXPECT_TRUE(Loaded("Level_3010101"));
    EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, 3010101);
    EXPECT_EQ(Shown(), Names{"PreparePanel"});
}

TEST_F(PanelLevelFlowTest, CoinsAddedInOneLevelShowInTheNextLevelsCounter) {
    StartGame();
    Tap("startBtn");
    Tap("addCoinBtn");
    // Copied now, to be compared with the counter of a different GameUI after the load.
    const int32_t coins = Coin().count;
    Tap("winBtn");
    Tap("nextBtn");
    ASSERT_TRUE(StepUntilChangeEnds());
    // Gives the new counter a frame to start and read the bag, as no coin event follows the load.
    Step();
    EXPECT_EQ(GameObject::Find("UIRoot/CoinDisplay/Count")->GetComponent<Text>()->text,
              std::to_string(coins));
}

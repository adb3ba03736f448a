// Level loading through the scene changer: the state waits for the scenes,
// passing levels, unknown levels, a load refused during a change, and a
// current level read from a saved record.
#include <filesystem>

#include "data/obj_level_record.h"
#include "flow/change_scene_loading.h"
#include "flow/event_manager.h"
#include "flow/game_level_manager.h"
#include "game_flow_fixture.h"

using namespace engine;
using game_flow_test::GameFlowTest;

namespace {

class GameLevelManagerTest : public GameFlowTest {
protected:
    GameLevelManagerTest() {
        // A plain first scene: the loader is driven directly here.
        WriteResource("scenes/Boot.json", R"({"objects": [{"name": "Boot"}]})");
        SceneManager::LoadScene("Boot");
        controller = GameController::Instance();
        levels = GameLevelManager::Instance();
        EventManager::Instance()->AddListener(EEventType::Game_Prepare, [this](IEvent&) {
            ++prepareEvents;
            return true;
        });
    }
    // Loads `id` and steps to the end of the change.
    void LoadAndWait(int id) {
        levels->LoadLevel(id);
        ASSERT_TRUE(StepUntilChangeEnds()) << "the change did not end";
    }
    const LevelState* StateOf(int id) {
        for (const ObjLevelRecord& r : GameSaver::Instance().Record().levels.levels)
            if (r.levelID == id) return &r.levelState;
        return nullptr;
    }
    GameController* controller = nullptr;
    GameLevelManager* levels = nullptr;
    int prepareEvents = 0;
};

}  // namespace

TEST_F(GameLevelManagerTest, NewPlayerGetsTheFirstLevelWithTheInterfaceAndEndsInPrepare) {
    levels->LoadCurrentLevel();
    ASSERT_TRUE(StepUntilChangeEnds());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010101", "GameUI"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level_3010101");
    EXPECT_EQ(controller->GameState(), EGameState::GamePrepare);
    EXPECT_EQ(prepareEvents, 1);
    EXPECT_EQ(levels->GetCurLevelName(), "Laundry");
    EXPECT_EQ(levels->GetCurLevelIdx(), 1);
    EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, 3010101);
    EXPECT_NE(GameObject::Find("UIRoot"), nullptr);
    EXPECT_EQ(FindObjectOfType<ChangeSceneLoading>(true), nullptr);
}

TEST_F(GameLevelManagerTest, TheStateStaysUntilTheNewScenesAreInPlace) {
    controller->GameWin();
    levels->LoadLevel(3010102);
    int framesWhileChanging = 0;
    while (SceneChangeController::Instance()->IsChanging() && framesWhileChanging < 600) {
        ASSERT_EQ(controller->GameState(), EGameState::GameWin) << "frame " << framesWhileChanging;
        Step();
        ++framesWhileChanging;
    }
    EXPECT_GT(framesWhileChanging, 3);
    EXPECT_EQ(controller->GameState(), EGameState::GamePrepare);
    EXPECT_EQ(prepareEvents, 1);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010102", "GameUI"}));
}

TEST_F(GameLevelManagerTest, UnlockLevelMovesOnSavesAndAfterTheLastLevelGoesBackToTheFirst) {
    LoadAndWait(3010101);
    levels->UnlockLevel();
    ASSERT_TRUE(StepUntilChangeEnds());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010102", "GameUI"}));
    EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, 3010102);
    ASSERT_NE(StateOf(3010101), nullptr);
    EXPECT_EQ(*StateOf(3010101), LevelState::Passed);
    EXPECT_TRUE(std::filesystem::exists(root_ / "data" / "SaveData_1")) << "passing a level saves";
    EXPECT_EQ(prepareEvents, 2);

    levels->UnlockLevel();  // the last level: not the level just won again
    ASSERT_TRUE(StepUntilChangeEnds());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010101", "GameUI"}));
    EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, 3010101);
    EXPECT_EQ(levels->GetCurLevelIdx(), 1);
    ASSERT_NE(StateOf(3010102), nullptr);
    EXPECT_EQ(*StateOf(3010102), LevelState::Passed) << "the last level stays passed";
    EXPECT_EQ(controller->GameState(), EGameState::GamePrepare);
    EXPECT_EQ(prepareEvents, 3);
}

TEST_F(GameLevelManagerTest, UnknownLevelLogsClearsTheLevelAndLeavesTheScenes) {
    LoadAndWait(3010101);
    controller->GamePlaying();
    test_support::LogCapture logs;
    levels->LoadLevel(42);
    Step(30);
    EXPECT_TRUE(logs.Contains("[Korvo] 没有这一关 id=42"));
    EXPECT_EQ(logs.Count(LogType::Error), 1);
    EXPECT_FALSE(SceneChangeController::Instance()->IsChanging());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010101", "GameUI"}));
    EXPECT_EQ(levels->GetCurLevelName(), "无");
    EXPECT_EQ(levels->GetCurLevelIdx(), 0);
    EXPECT_EQ(controller->GameState(), EGameState::GamePlaying);
}

TEST_F(GameLevelManagerTest, ALoadDuringAChangeIsRefusedAndTheFirstChangeCompletes) {
    levels->LoadLevel(3010101);
    Step(2);
    test_support::LogCapture logs;
    levels->LoadLevel(3010102);
    EXPECT_EQ(logs.Count(LogType::Error), 1);
    EXPECT_TRUE(logs.Contains("id=3010102"));
    ASSERT_TRUE(StepUntilChangeEnds());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010101", "GameUI"}));
    EXPECT_EQ(levels->GetCurLevelIdx(), 1);
    EXPECT_EQ(prepareEvents, 1);
}

TEST_F(GameLevelManagerTest, CurrentLevelComesFromTheSavedRecord) {
    GameSaver::Instance().Record().levels.currentLevelID = 3010102;
    GameSaver::Instance().Save();
    GameSaver::Instance().ResetForTesting();  // as at the next start

    levels->LoadCurrentLevel();
    ASSERT_TRUE(StepUntilChangeEnds());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010102", "GameUI"}));
    EXPECT_EQ(levels->GetCurLevelName(), "Factory");
}

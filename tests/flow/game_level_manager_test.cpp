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

// Runs level loads through the real scene changer, with a small Boot scene standing in for the
// game's start. Each test starts a load through the level manager, steps frames until the change
// ends, and only then compares the loaded scenes, the game state, the saved record and the number
// of Game_Prepare events. The base fixture copies the assets into a folder of the test's own and
// resets the player record, so tests may edit both.
class GameLevelManagerTest : public GameFlowTest {
protected:
    GameLevelManagerTest() {
        // A plain first scene: the loader is driven directly here.
        WriteResource("scenes/Boot.json", R"({"objects": [{"name": "Boot"}]})");
        SceneManager::LoadScene("Boot");
        controller = GameController::Instance();
        levels = GameLevelManager::Instance();
        // Counts from construction on and is not reset between loads, so a test's expected number
        // is the total of its completed changes. The lambda holds the fixture's own pointer and
        // must not be called after the fixture is gone.
        EventManager::Instance()->AddListener(EEventType::Game_Prepare, [this](IEvent&) {
            ++prepareEvents;
            return true;
        });
    }
    // Loads `id` and steps to the end of the change.
    void LoadAndWait(int id) {
        levels->LoadLevel(id);
        // A failed ASSERT returns from this helper only; the failure is recorded, but the calling
        // test goes on to its next line.
        ASSERT_TRUE(StepUntilChangeEnds()) << "the change did not end";
    }
    // Points into the live record, or is null when the id has no row. Look it up again after each
    // change instead of keeping the pointer, and assert that it isn't null before reading it.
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
    // The whole list is compared in order, so this also proves that Boot and the loading scene are
    // gone.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010101", "GameUI"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level_3010101");
    EXPECT_EQ(controller->GameState(), EGameState::GamePrepare);
    EXPECT_EQ(prepareEvents, 1);
    EXPECT_EQ(levels->GetCurLevelName(), "Laundry");
    // The index counts from 1; 0 is what the manager reports when no level is current.
    EXPECT_EQ(levels->GetCurLevelIdx(), 1);
    EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, 3010101);
    EXPECT_NE(GameObject::Find("UIRoot"), nullptr);
    EXPECT_EQ(FindObjectOfType<ChangeSceneLoading>(true), nullptr);
}

TEST_F(GameLevelManagerTest, TheStateStaysUntilTheNewScenesAreInPlace) {
    // A state other than GamePrepare, so that a switch made too early shows up in the loop.
    controller->GameWin();
    levels->LoadLevel(3010102);
    int framesWhileChanging = 0;
    // The cap turns a change that never ends into a failed state check below instead of an endless
    // loop.
    while (SceneChangeController::Instance()->IsChanging() && framesWhileChanging < 600) {
        ASSERT_EQ(controller->GameState(), EGameState::GameWin) << "frame " << framesWhileChanging;
        Step();
        ++framesWhileChanging;
    }
    // Guards against a change so quick that the loop has hardly checked anything.
    EXPECT_GT(framesWhileChanging, 3);
    EXPECT_EQ(controller->GameState(), EGameState::GamePrepare);
    EXPECT_EQ(prepareEvents, 1);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010102", "GameUI"}));
}

TEST_F(GameLevelManagerTest, UnlockLevelMovesOnSavesAndAfterTheLastLevelPlaysItOn) {
    LoadAndWait(3010101);
    levels->UnlockLevel();
    ASSERT_TRUE(StepUntilChangeEnds());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010102", "GameUI"}));
    EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, 3010102);
    ASSERT_NE(StateOf(3010101), nullptr);
    EXPECT_EQ(*StateOf(3010101), LevelState::Passed);
    EXPECT_TRUE(std::filesystem::exists(root_ / "data" / "SaveData_1")) << "passing a level saves";
    // One event for the first load and one for the move to the second level; playing the last
    // level on below adds the third.
    EXPECT_EQ(prepareEvents, 2);

    levels->UnlockLevel();  // the last level: played on in the shop as it stands
    ASSERT_TRUE(StepUntilChangeEnds());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010102", "GameUI"}));
    EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, 3010102);
    EXPECT_EQ(levels->GetCurLevelIdx(), 2);
    ASSERT_NE(StateOf(3010102), nullptr);
    EXPECT_EQ(*StateOf(3010102), LevelState::Passed) << "the last level stays passed";
    EXPECT_EQ(controller->GameState(), EGameState::GamePrepare);
    EXPECT_EQ(prepareEvents, 3);
}

TEST_F(GameLevelManagerTest, UnknownLevelLogsClearsTheLevelAndLeavesTheScenes) {
    LoadAndWait(3010101);
    // Leaves GamePrepare, so that the last check can tell an untouched state from one set again by
    // a finished change.
    controller->GamePlaying();
    test_support::LogCapture logs;
    levels->LoadLevel(42);
    // Gives a change started by mistake time to show in the scene list.
    Step(30);
    EXPECT_TRUE(logs.Contains("[Korvo] 没有这一关 id=42"));
    EXPECT_EQ(logs.Count(LogType::Error), 1);
    EXPECT_FALSE(SceneChangeController::Instance()->IsChanging());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010101", "GameUI"}));
    // The name reads "none": the level is cleared although its scenes stay loaded.
    EXPECT_EQ(levels->GetCurLevelName(), "无");
    EXPECT_EQ(levels->GetCurLevelIdx(), 0);
    EXPECT_EQ(controller->GameState(), EGameState::GamePlaying);
}

TEST_F(GameLevelManagerTest, ALoadDuringAChangeIsRefusedAndTheFirstChangeCompletes) {
    levels->LoadLevel(3010101);
    // Puts the first change under way before the second request arrives.
    Step(2);
    test_support::LogCapture logs;
    levels->LoadLevel(3010102);
    EXPECT_EQ(logs.Count(LogType::Error), 1);
    EXPECT_TRUE(logs.Contains("id=3010102"));
    ASSERT_TRUE(StepUntilChangeEnds());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010101", "GameUI"}));
    EXPECT_EQ(levels->GetCurLevelIdx(), 1);
    // A single event shows that the refused load was dropped, not queued to run afterwards.
    EXPECT_EQ(prepareEvents, 1);
}

TEST_F(GameLevelManagerTest, CurrentLevelComesFromTheSavedRecord) {
    GameSaver::Instance().Record().levels.currentLevelID = 3010102;
    GameSaver::Instance().Save();
    // Drops the copy in memory; without this the test would pass on the value set above, even if
    // nothing had been written to disk.
    GameSaver::Instance().ResetForTesting();  // as at the next start

    levels->LoadCurrentLevel();
    ASSERT_TRUE(StepUntilChangeEnds());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010102", "GameUI"}));
    EXPECT_EQ(levels->GetCurLevelName(), "Factory");
}

// A saved currentLevelID that cannot be loaded (no row, or no scene file) must
// not leave an empty screen for ever: the record falls back to a sound level.
TEST_F(GameLevelManagerTest, AStaleCurrentLevelFallsBackToASoundLevel) {
    struct Case {
        const char* label;
        int32_t stored;
        LevelState secondLevel;  // how far the record got
        int32_t expected;
        const char* scene;
    };
    // The cases share one world and one record, so each sets the second level's state itself. The
    // same bad id 999999 leads to 3010101 while the second level is locked, but to 3010102 once it
    // is unlocked.
    const Case cases[] = {
        {"unknown id", 999999, LevelState::Lock, 3010101, "Level_3010101"},
        {"negative id", -1, LevelState::Lock, 3010101, "Level_3010101"},
        {"unknown id, second level reached", 999999, LevelState::Unlock, 3010102, "Level_3010102"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Hides the fixture's member of the same name, which is why the manager is fetched through
        // Instance() below. Being a reference, it also shows the id that the fallback writes back.
        ObjLevels& levels = GameSaver::Instance().Record().levels;
        for (ObjLevelRecord& r : levels.levels)
            if (r.levelID == 3010102) r.levelState = c.secondLevel;
        levels.currentLevelID = c.stored;
        test_support::LogCapture logs;
        levels.currentLevelID = c.stored;
        GameLevelManager::Instance()->LoadCurrentLevel();
        ASSERT_TRUE(StepUntilChangeEnds());
        EXPECT_TRUE(logs.Contains("[Korvo] 存档的当前关卡无法加载 id=" + std::to_string(c.stored) +
                                  ",改为加载 id=" + std::to_string(c.expected)));
        EXPECT_EQ(LoadedNames(), (std::vector<std::string>{c.scene, "GameUI"}));
        EXPECT_EQ(levels.currentLevelID, c.expected) << "the next save stores a sound level";
        EXPECT_EQ(controller->GameState(), EGameState::GamePrepare);
    }
}

TEST_F(GameLevelManagerTest, ALevelWhoseSceneIsMissingIsNotStarted) {
    LoadAndWait(3010101);
    // Deletes the fixture's own copy; the build's assets stay whole for other tests. The level
    // keeps its table row, so this is a different failure from an unknown id.
    std::filesystem::remove(root_ / "scenes" / "Level_3010102.json");
    test_support::LogCapture logs;
    levels->LoadLevel(3010102);
    EXPECT_TRUE(logs.Contains("[Korvo] 关卡场景不存在 id=3010102 scene=Level_3010102"));
    EXPECT_FALSE(SceneChangeController::Instance()->IsChanging()) << "no change towards a missing scene";
    EXPECT_EQ(levels->GetCurLevelIdx(), 0);

    // Saved as the current level, it falls back to the first level at the next start.
    GameSaver::Instance().Record().levels.currentLevelID = 3010102;
    // Unlike the stale ids above, this one is known and only its scene file is gone; the fallback
    // has to notice that as well.
    levels->LoadCurrentLevel();
    ASSERT_TRUE(StepUntilChangeEnds());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010101", "GameUI"}));
    EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, 3010101);
}

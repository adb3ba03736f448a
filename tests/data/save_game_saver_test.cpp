/*
 * Checks the record held by the GameSaver singleton from its creation or load to its writing, then
 * the component that saves it on pause, quit, focus loss and a timer. The singleton keeps its
 * record for the life of the process, so each test body runs in a fresh process and sets up its
 * Sandbox before touching any save class. Tests prepare slots through GameSaverStorage, let
 * Record() trigger the load, and judge the result by the record, the captured log and the slot
 * files. SaverAppScene supplies the world that delivers the application events.
 */
#include "data/game_saver.h"

#include <gtest/gtest.h>

#include "data/game_saver_application.h"
#include "data/game_saver_constant.h"
#include "data/game_saver_storage.h"
#include "data/save_file_store.h"
#include "platform/engine.h"
#include "save_test_support.h"

namespace {

using save_test::LogCapture;
using save_test::Sandbox;

// With no slot on disk, Record() builds a starting record: first level, 100 coins and a stamp
// other than the default "0". Creating it writes nothing; the slot appears only with a save.
TEST(GameSaver, NoSlotsGivesNewRecordAtTheFirstLevel) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        LogCapture log;
        ObjPlayer& record = GameSaver::Instance().Record();
        EXPECT_EQ(record.levels.currentLevelID, 3010101);
        EXPECT_EQ(record.bag.GetItem(2010101)->count, 100);
        EXPECT_NE(record.saveTimeStamp, "0");
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_EQ(log.CountStartingWith("[Korvo] 没有存档，创建一份新的存档"), 1);
        EXPECT_FALSE(std::filesystem::exists(sandbox.slot("SaveData_1")));
    });
}

// The count of 5 exists only in memory. A second load that did its work again would find no slot
// and bring back the starting 100, so 5 and the unchanged address show that Load() returns early.
// The log capture begins after the first load to leave that load's lines out.
TEST(GameSaver, LoadsOnceAndKeepsTheRecord) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        GameSaver& saver = GameSaver::Instance();
        EXPECT_FALSE(saver.AlreadyLoaded());
        ObjPlayer& first = saver.Record();
        first.bag.GetItem(2010101)->count = 5;
        LogCapture log;
        saver.Load();
        ObjPlayer& second = saver.Record();
        EXPECT_EQ(&first, &second);
        EXPECT_EQ(second.bag.GetItem(2010101)->count, 5);
        EXPECT_TRUE(log.lines.empty()) << "a second load does nothing";
    });
}

// The stored record lacks item 2010102, two of the levels and a valid current level. Loading fills
// in what is missing (count 0, three levels, level 3010101) and leaves stored values alone: 777
// coins and the Passed state. It is written through GameSaverStorage so that GameSaver itself is
// still unloaded.
TEST(GameSaver, StoredRecordIsCompletedAtLoad) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        ObjPlayer stored;
        stored.bag.items.emplace_back(2010101, 777);
        stored.levels.levels.emplace_back(3010101);
        stored.levels.levels.back().levelState = LevelState::Passed;
        stored.levels.currentLevelID = 0;
        GameSaverStorage::Instance().Init();
        GameSaverStorage::Instance().Save(&stored);

        ObjPlayer& record = GameSaver::Instance().Record();
        EXPECT_EQ(record.levels.currentLevelID, 3010101);
        EXPECT_EQ(record.bag.GetItem(2010101)->count, 777);
        EXPECT_EQ(record.bag.GetItem(2010102)->count, 0);
        EXPECT_EQ(record.levels.levels.size(), 3u);
        EXPECT_EQ(record.levels.levels.front().levelState, LevelState::Passed);
    });
}

// Save() without a loaded record must stay silent and leave the disk alone, or an empty record
// could replace a good slot. After Load() the same call writes both slots.
TEST(GameSaver, SaveBeforeLoadWritesNothing) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        LogCapture log;
        GameSaver::Instance().Save();
        EXPECT_TRUE(log.lines.empty());
        EXPECT_TRUE(std::filesystem::is_empty(sandbox.dataDir()) ||
                    (!std::filesystem::exists(sandbox.slot("SaveData_1")) &&
                     !std::filesystem::exists(sandbox.slot("SaveData_1_BackUp"))));
        GameSaver::Instance().Load();
        GameSaver::Instance().Save();
        EXPECT_TRUE(std::filesystem::exists(sandbox.slot("SaveData_1")));
        EXPECT_TRUE(std::filesystem::exists(sandbox.slot("SaveData_1_BackUp")));
    });
}

// Without tables the record still loads; the error is logged and the stored data is kept.
TEST(GameSaver, MissingTablesAreLoggedAndTheStoredRecordKept) {
    // The table is removed before the first Record() call, since that call loads and completes the
    // record. The later Save() must write the 12 stored coins, not the 100 of a new record.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        ObjPlayer stored;
        stored.bag.items.emplace_back(2010101, 12);
        stored.levels.levels.emplace_back(3010101);
        GameSaverStorage::Instance().Init();
        GameSaverStorage::Instance().Save(&stored);
        std::filesystem::remove(std::filesystem::path(engine::Resources::Root()) / "Data" / "LEVEL");
        LogCapture log;
        ObjPlayer& record = GameSaver::Instance().Record();
        EXPECT_EQ(record.bag.GetItem(2010101)->count, 12);
        EXPECT_EQ(log.CountStartingWith("[Korvo] 初始化存档失败:"), 1);
        GameSaver::Instance().Save();
        EXPECT_EQ(SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier)->bag.GetItem(2010101)->count, 12);
    });
}

// The component on a live object, driven by the World's pause and quit delivery.
class SaverAppScene {
public:
    // The world is made current before the object is created, because Create() is given no world.
    // The single step runs the component for one frame before a test sends events, and its 1/60 s
    // counts towards the save interval.
    SaverAppScene() {
        world.SetHeadless(true);
        world.MakeCurrent();
        engine::GameObject* app = engine::GameObject::Create("_AppObject");
        app->AddComponent<GameSaverApplication>();
        world.Step(1.0f / 60.0f);
    }
    engine::World world;
};

// True only when both slots are there. A false result may still mean that one exists, so tests for
// "nothing written" check each slot by itself.
bool SlotsExist(const Sandbox& sandbox) {
    return std::filesystem::exists(sandbox.slot("SaveData_1")) &&
           std::filesystem::exists(sandbox.slot("SaveData_1_BackUp"));
}

TEST(GameSaverApplication, PauseBeforeAnyLoadWritesNothing) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        SaverAppScene scene;
        scene.world.SendApplicationPause(true);
        scene.world.SendApplicationQuit();
        EXPECT_FALSE(std::filesystem::exists(sandbox.slot("SaveData_1")));
        EXPECT_FALSE(std::filesystem::exists(sandbox.slot("SaveData_1_BackUp")));
        EXPECT_FALSE(GameSaver::Instance().AlreadyLoaded()) << "pausing does not load";
    });
}

// Both slots are deleted between the events, so a file found afterwards must come from the later
// event: none after resuming, both after quitting.
TEST(GameSaverApplication, PauseSavesAndResumeDoesNot) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        SaverAppScene scene;
        GameSaver::Instance().Record().bag.GetItem(2010101)->count = 250;

        scene.world.SendApplicationPause(true);
        EXPECT_TRUE(SlotsExist(sandbox));
        EXPECT_EQ(SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifierBackUp)->bag.GetItem(2010101)->count,
                  250);

        std::filesystem::remove(sandbox.slot("SaveData_1"));
        std::filesystem::remove(sandbox.slot("SaveData_1_BackUp"));
        scene.world.SendApplicationPause(false);
        EXPECT_FALSE(std::filesystem::exists(sandbox.slot("SaveData_1")));
        EXPECT_FALSE(std::filesystem::exists(sandbox.slot("SaveData_1_BackUp")));

        scene.world.SendApplicationQuit();
        EXPECT_TRUE(SlotsExist(sandbox)) << "quitting saves";
    });
}

// A kill between pauses must not lose the session: the record is also written
// every 30 real seconds of play and when the window loses focus.
TEST(GameSaverApplication, SavesAtAnIntervalAndOnFocusLoss) {
    // The timer also runs while no record is loaded: 290 steps make 29.0 s, nine more 29.9 s, and
    // with the scene's first 1/60 s the total is about 29.92 s. The step of 0.11 s then passes 30
    // s and saves 2100.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        SaverAppScene scene;
        auto coinsOnDisk = [] {
            // The backup is written after the main slot and only if that succeeded, so a new value
            // here means that the whole save went through.
            auto r = SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifierBackUp);
            return r ? r->bag.GetItem(2010101)->count : -1;
        };
        for (int i = 0; i < 29 * 10; ++i) scene.world.Step(0.1f);
        EXPECT_FALSE(std::filesystem::exists(sandbox.slot("SaveData_1")))
            << "nothing loaded yet: nothing written";

        GameSaver::Instance().Record().bag.GetItem(2010101)->count = 2100;
        for (int i = 0; i < 9; ++i) scene.world.Step(0.1f);
        EXPECT_EQ(coinsOnDisk(), -1) << "29.9 s: not yet";
        scene.world.Step(0.11f);
        EXPECT_EQ(coinsOnDisk(), 2100) << "30 s of play";

        GameSaver::Instance().Record().bag.GetItem(2010101)->count = 2200;
        scene.world.Step(0.1f);
        EXPECT_EQ(coinsOnDisk(), 2100) << "the interval starts again";
        scene.world.SendApplicationFocus(true);
        EXPECT_EQ(coinsOnDisk(), 2100) << "gaining focus writes nothing";
        scene.world.SendApplicationFocus(false);
        EXPECT_EQ(coinsOnDisk(), 2200) << "losing focus saves";
        EXPECT_EQ(
            SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier)->bag.GetItem(2010101)->count,
            2200);
    });
}

}  // namespace

/*
 * Checks how level records are completed from the LEVEL table and how passing a level moves the
 * player on. Init picks the first level when none is set and adds a record for each table row that
 * lacks one. LevelPassed then scores the current level, marks it passed, follows NEXT_ID to unlock
 * the next one and saves. The tests that read the table run in a fresh process with their own
 * sandbox, and those that look at save files go through the one record held by GameSaver.
 */
#include "data/obj_levels.h"

#include <gtest/gtest.h>

#include "data/game_saver.h"
#include "data/obj_level_record.h"
#include "save_test_support.h"

namespace {

using save_test::LogCapture;
using save_test::Sandbox;

// States come out in record order, which for a newly filled record is table order.
std::vector<LevelState> States(const ObjLevels& levels) {
    std::vector<LevelState> out;
    for (const auto& r : levels.levels) out.push_back(r.levelState);
    return out;
}

// score follows the latest result, even down to 0, while bestScore only rises: 50, 0, 70, -5
// leaves 70.
TEST(ObjLevelRecord, UpdateScoreKeepsBest) {
    ObjLevelRecord r(1);
    r.UpdateScore(50);
    r.UpdateScore(0);
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.bestScore, 50);
    r.UpdateScore(70);
    EXPECT_EQ(r.score, 70);
    EXPECT_EQ(r.bestScore, 70);
    r.UpdateScore(-5);
    EXPECT_EQ(r.bestScore, 70);
}

TEST(ObjLevels, InitSetsFirstLevelAndCreatesLockedRecords) {
    // The first level is made current but its record stays locked like the others; Init unlocks
    // nothing.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        LogCapture log;
        ObjLevels levels;
        levels.Init();
        EXPECT_EQ(levels.currentLevelID, 3010101);
        ASSERT_EQ(levels.levels.size(), 3u);
        EXPECT_EQ(levels.levels.front().levelID, 3010101);
        EXPECT_EQ(levels.levels.back().levelID, 3010103);
        EXPECT_EQ(States(levels), std::vector<LevelState>(3, LevelState::Lock));
        EXPECT_EQ(log.CountStartingWith("[Korvo] 根据levels数据表创建关卡数据"), 1);
    });
}

// currentLevelID 0 gets the first level; any other value stays, even one the table lacks.
TEST(ObjLevels, StoredCurrentLevelIsKept) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        for (int32_t stored : {3010102, 4242}) {
            // A new object is needed for each stored id, because the first Init leaves records
            // behind.
            ObjLevels levels;
            levels.currentLevelID = stored;
            levels.Init();
            EXPECT_EQ(levels.currentLevelID, stored);
        }
    });
}

TEST(ObjLevels, InitKeepsStoredRecordsAndAddsMissingOnes) {
    // Stored records keep their place and content, and the rows without one, 3010101 and 3010103,
    // are appended in table order. The record 3999999 stays although no row matches it.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        ObjLevels levels;
        ObjLevelRecord passed(3010102);
        passed.levelState = LevelState::Passed;
        passed.bestScore = 9;
        levels.levels.push_back(passed);
        levels.levels.emplace_back(3999999);  // no longer in the table: kept
        levels.currentLevelID = 3010103;
        levels.Init();
        std::vector<int32_t> ids;
        for (const auto& r : levels.levels) ids.push_back(r.levelID);
        EXPECT_EQ(ids, (std::vector<int32_t>{3010102, 3999999, 3010101, 3010103}));
        EXPECT_EQ(levels.levels.front(), passed);
    });
}

TEST(ObjLevels, PassingALevelUnlocksTheNextAndSaves) {
    // Passing 3010101 with 12 points changes three things together: its record becomes passed with
    // best score 12, 3010102 is unlocked and becomes current, and the result goes to both the save
    // slot and its backup. The file is read back to show that the new current level was set before
    // saving.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        ObjPlayer& record = GameSaver::Instance().Record();
        ASSERT_FALSE(std::filesystem::exists(sandbox.slot("SaveData_1")));
        EXPECT_TRUE(record.levels.LevelPassed(12));
        EXPECT_EQ(record.levels.currentLevelID, 3010102);
        EXPECT_EQ(States(record.levels), (std::vector<LevelState>{LevelState::Passed, LevelState::Unlock, LevelState::Lock}));
        EXPECT_EQ(record.levels.levels.front().bestScore, 12);
        EXPECT_TRUE(std::filesystem::exists(sandbox.slot("SaveData_1")));
        EXPECT_TRUE(std::filesystem::exists(sandbox.slot("SaveData_1_BackUp")));
        EXPECT_NE(SaveTestReadFile(sandbox.slot("SaveData_1")).find("\"currentLevelID\":3010102"), std::string::npos);
    });
}

TEST(ObjLevels, PassingTheLastLevelStaysAndDoesNotSave) {
    // With no further level to move to, the call still succeeds and marks the record passed, but
    // writes no save file. A second pass gives the same result, so the last level can be played
    // again.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        ObjPlayer& record = GameSaver::Instance().Record();
        record.levels.currentLevelID = 3010103;
        EXPECT_TRUE(record.levels.LevelPassed(0));
        EXPECT_EQ(record.levels.currentLevelID, 3010103);
        EXPECT_EQ(record.levels.levels.back().levelState, LevelState::Passed);
        EXPECT_FALSE(std::filesystem::exists(sandbox.slot("SaveData_1")));
        EXPECT_TRUE(record.levels.LevelPassed(0)) << "the last level is replayed";
        EXPECT_EQ(record.levels.levels.back().levelState, LevelState::Passed);
    });
}

// A table whose NEXT_ID loops back (to itself, or round a cycle) must never
// turn a passed level back into an unlocked one.
TEST(ObjLevels, ANextIdLoopNeverUnpassesALevel) {
    // The first pass leads from 3010101 to 3010102, and the second leads back to 3010101, which is
    // already passed and must stay so while still becoming current. Level 3010103 names itself as
    // next, so unlocking the next level without looking at its state would undo the pass just
    // recorded.
    IN_FRESH_PROCESS({
        Sandbox sandbox(save_test::DefaultItems(), {save_test::Level(3010101, 3010102), save_test::Level(3010102, 3010101),
                                                    save_test::Level(3010103, 3010103)});
        ObjPlayer& record = GameSaver::Instance().Record();
        EXPECT_TRUE(record.levels.LevelPassed(0));
        EXPECT_TRUE(record.levels.LevelPassed(0));
        EXPECT_EQ(record.levels.currentLevelID, 3010101) << "round the cycle";
        EXPECT_EQ(States(record.levels), (std::vector<LevelState>{LevelState::Passed, LevelState::Passed, LevelState::Lock}));
        record.levels.currentLevelID = 3010103;
        EXPECT_TRUE(record.levels.LevelPassed(0));
        EXPECT_EQ(record.levels.currentLevelID, 3010103);
        EXPECT_EQ(record.levels.levels.back().levelState, LevelState::Passed) << "a self-loop";
    });
}

// The next level has no record: the current one stays, but the record is still saved.
TEST(ObjLevels, NextLevelWithoutRecordStillSaves) {
    // The record of 3010102 is removed after GameSaver has built its data, so the LEVEL row still
    // names a next level that has no record. Unlike at the last level, the save file is written
    // here.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        ObjPlayer& record = GameSaver::Instance().Record();
        record.levels.levels.remove_if([](const ObjLevelRecord& r) { return r.levelID == 3010102; });
        EXPECT_TRUE(record.levels.LevelPassed(0));
        EXPECT_EQ(record.levels.currentLevelID, 3010101);
        EXPECT_EQ(record.levels.levels.front().levelState, LevelState::Passed);
        EXPECT_TRUE(std::filesystem::exists(sandbox.slot("SaveData_1")));
    });
}

TEST(ObjLevels, PassingWithoutRecordOrRowFails) {
    // The two failures leave different traces. Without a record nothing is logged. With a record
    // but no LEVEL row, the record is already marked passed when the lookup fails, the current
    // level stays at 4242, and the single error is logged.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        LogCapture log;
        ObjLevels levels;
        levels.currentLevelID = 3010101;
        EXPECT_FALSE(levels.LevelPassed(0)) << "no record of the current level";

        levels.levels.emplace_back(4242);
        levels.currentLevelID = 4242;
        EXPECT_FALSE(levels.LevelPassed(5)) << "no LEVEL row";
        EXPECT_EQ(levels.currentLevelID, 4242);
        EXPECT_EQ(levels.levels.front().levelState, LevelState::Passed);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], "[Korvo] 通关失败 关卡表没有这一关 id=4242");
    });
}

}  // namespace

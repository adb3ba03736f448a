/*
 * Checks the player record as a whole: its defaults, what Init adds from the tables along with a
 * time stamp, and that a copy shares nothing with its source.
 */
#include "data/obj_player.h"

#include <gtest/gtest.h>

#include <chrono>

#include "save_test_support.h"

namespace {

using save_test::Sandbox;

// Milliseconds since the Unix epoch by the system clock, the scale that saveTimeStamp is compared
// on.
long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TEST(ObjPlayer, NewRecordDefaults) {
    ObjPlayer p;
    EXPECT_EQ(p.name, "Player");
    EXPECT_EQ(p.saveTimeStamp, "0");
    EXPECT_TRUE(p.bag.items.empty());
    EXPECT_TRUE(p.levels.levels.empty());
    // 0 means no level chosen yet, which Init replaces with the first level of the table.
    EXPECT_EQ(p.levels.currentLevelID, 0);
    EXPECT_STREQ(ObjPlayer::g_identifier, "Korvo");
}

TEST(ObjPlayer, InitStampsTimeAndCompletesFromTables) {
    // The stamp must lie between two clock readings, with 1 ms of slack at each end. Turning the
    // parsed number back into text catches leading zeros or trailing characters, which stoll would
    // accept.
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        ObjPlayer p;
        const long long before = NowMs();
        p.Init();
        const long long after = NowMs();
        const long long stamp = std::stoll(p.saveTimeStamp);
        EXPECT_EQ(std::to_string(stamp), p.saveTimeStamp) << "plain decimal";
        EXPECT_GE(stamp, before - 1);
        EXPECT_LE(stamp, after + 1);
        EXPECT_EQ(p.levels.currentLevelID, 3010101);
        EXPECT_EQ(p.levels.levels.size(), 3u);
        ASSERT_NE(p.bag.GetItem(2010101), nullptr);
        EXPECT_EQ(p.bag.GetItem(2010101)->count, 100);
    });
}

TEST(ObjPlayer, CopyIsDeep) {
    ObjPlayer p;
    p.bag.CreateItem(1, 5);
    p.levels.levels.emplace_back(7);
    ObjPlayer copy(p);
    // Equality is checked before the copy is changed, since the edits below make the two differ.
    EXPECT_EQ(copy, p);
    copy.bag.GetItem(1)->count = 6;
    copy.levels.levels.front().levelState = LevelState::Passed;
    EXPECT_EQ(p.bag.GetItem(1)->count, 5);
    EXPECT_EQ(p.levels.levels.front().levelState, LevelState::Lock);
}

}  // namespace

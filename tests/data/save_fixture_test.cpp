// A save written before shops were kept (tests/data/fixtures/before_shops,
// made by the game of that day) loads as it did: its coins, sound setting
// and levels, and no shop for any level, so every level is a new shop. The
// next save keeps all of that and adds the shops.
#include <gtest/gtest.h>

#include "data/game_saver.h"
#include "data/game_saver_constant.h"
#include "data/save_file_store.h"
#include "save_test_support.h"

namespace {

using save_test::LogCapture;
using save_test::Sandbox;

const std::filesystem::path kFixture =
    std::filesystem::path(LAUNDRY_TEST_SOURCE_DIR) / "tests/data/fixtures/before_shops/SaveData_1";

TEST(SaveFixture, ASaveFromBeforeShopsLoadsItsCoinsAndLevelWithNoShop) {
    IN_FRESH_PROCESS({
        Sandbox sandbox;
        std::filesystem::copy_file(kFixture, sandbox.slot(std::string(GameSaverConstant::g_identifier)));
        LogCapture log;
        ObjPlayer& record = GameSaver::Instance().Record();
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        EXPECT_EQ(log.CountStartingWith("[Korvo] 加载主存档成功"), 1);
        ASSERT_NE(record.bag.GetItem(2010101), nullptr);
        EXPECT_EQ(record.bag.GetItem(2010101)->count, 168);
        EXPECT_EQ(record.levels.currentLevelID, 3010101);
        EXPECT_TRUE(record.soundOn);
        EXPECT_TRUE(record.shops.empty());
        EXPECT_EQ(record.FindShop(3010101), nullptr);

        record.Shop(3010101).staffHired = 2;
        GameSaver::Instance().Save();
        const std::optional<ObjPlayer> back = SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, record);
    });
}

}  // namespace

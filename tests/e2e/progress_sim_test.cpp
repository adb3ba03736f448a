// The shop a player builds lasts: laundry-sim runs one after the other on
// one data directory. A shop grown by the autopilot is there in the next run
// (zones, station levels, staff) and its helpers serve the customers with
// nobody playing, the cash left on the floor credited at the next load; a save from before shops were kept starts a new shop with
// its coins and level; the level chain leads back to the first level as it
// was left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/game_saver_constant.h"
#include "data/save_file_store.h"
#include "platform/application.h"
#include "support/sim_process.h"

namespace {

using namespace sim_test;
using nlohmann::json;

class ProgressSimTest : public SimTest {
protected:
    // A run on the test's one data directory; its report, or null when it failed.
    json Run(const std::string& name, std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data.string(), "--report", (dir / (name + ".json")).string()});
        const SimRun run = RunSim(args, dir / (name + ".out"), dir / (name + ".err"));
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err.substr(0, 2000);
        const json report = ReadJson(dir / (name + ".json"));
        return report.is_discarded() ? json() : report;
    }
    static int Bought(const json& r) {
        int n = 0;
        for (const auto& z : r["unlockAreas"]) n += z["unlocked"].get<bool>();
        return n;
    }
    static int LevelsBought(const json& r) {
        int n = 0;
        for (const auto& [name, level] : r["upgradeLevels"].items()) n += level.get<int>();
        return n;
    }
};

// A whole first session with the autopilot, then a second one in which
// nobody plays.
TEST_F(ProgressSimTest, TheGrownShopIsThereNextTimeAndItsHelpersServeWithNobodyPlaying) {
    const json first = Run("first", {"--seconds", "900", "--click", "startBtn", "--autopilot", "--seed", "2"});
    const json second = Run("second", {"--seconds", "240", "--click", "startBtn"});
    ASSERT_TRUE(first.is_object() && second.is_object());
    // The first session grew the shop, or the comparison means nothing.
    ASSERT_GE(Bought(first), 3) << first["unlockAreas"].dump();
    ASSERT_GE(first["helpersHired"].get<int>(), 2);
    ASSERT_GE(LevelsBought(first), 5) << first["upgradeLevels"].dump();
    for (const char* track : {"playerSpeed", "playerCapacity", "washingSpeed", "staffSpeed", "staffCapacity"})
        EXPECT_TRUE(first["upgradeLevels"].contains(track)) << track;

    EXPECT_EQ(second["currentLevelID"], first["currentLevelID"]);
    EXPECT_EQ(second["unlockAreas"], first["unlockAreas"]) << "bought and what is still to pay, zone by zone";
    EXPECT_EQ(second["helpersHired"], first["helpersHired"]);
    EXPECT_EQ(second["upgradeLevels"], first["upgradeLevels"]);
    EXPECT_EQ(second["purchases"], json::array()) << "nobody played, nobody bought";
    EXPECT_GE(second["money"].get<long long>(), first["money"].get<long long>()) << "coins never fewer";
    // The restored helpers serve customers in every 2-minute window.
    const json& windows = second["servedPerWindow"];
    ASSERT_EQ(windows.size(), 2u) << windows.dump();
    for (size_t w = 0; w < windows.size(); ++w) EXPECT_GT(windows[w].get<int>(), 0) << "window " << w;
    EXPECT_EQ(second["stalled"], false);

    // Nobody picked up the cash the customers paid: it is credited when the level is next loaded.
    engine::Application::SetPersistentDataPath(data.string());
    SaveFileStore::SetEncode(true);
    const std::optional<ObjPlayer> saved = SaveFileStore::Load<ObjPlayer>(GameSaverConstant::g_identifier);
    ASSERT_TRUE(saved && saved->FindShop(3010101));
    const int floorCash = saved->FindShop(3010101)->floorCash;
    EXPECT_GT(floorCash, 0);
    const json third = Run("third", {"--seconds", "1"});
    EXPECT_EQ(third["money"].get<long long>(), second["money"].get<long long>() + floorCash);
}

// A save of the format from before shops were kept (a slot the game of that
// day wrote): a new shop, with the coins and the level it holds.
TEST_F(ProgressSimTest, ASaveFromBeforeShopsStartsANewShopWithItsCoinsAndLevel) {
    fs::create_directories(data);
    fs::copy_file(fs::path(LAUNDRY_TEST_SOURCE_DIR) / "tests/data/fixtures/before_shops/SaveData_1", data / "SaveData_1");
    const json r = Run("old", {"--seconds", "5", "--click", "startBtn"});
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["money"], 168);
    EXPECT_EQ(r["currentLevelID"], 3010101);
    EXPECT_EQ(Bought(r), 0);
    for (const auto& z : r["unlockAreas"])
        if (z["rest"] != 0) EXPECT_EQ(z["rest"], z["price"]) << z.dump();
    EXPECT_EQ(LevelsBought(r), 0);
    EXPECT_EQ(r["helpersHired"], 0);
    EXPECT_EQ(ReadAll(data / "Debug.log").find("加载存档失败"), std::string::npos) << "read, not set aside";
}

// After the last level it is played on: the factory as it was left.
TEST_F(ProgressSimTest, AfterTheLastLevelTheFactoryIsPlayedOnAsItWasLeft) {
    const json grown = Run("grown", {"--seconds", "300", "--click", "startBtn@1", "--click", "winBtn@2", "--click",
                                     "nextBtn@3", "--autopilot", "--seed", "1"});
    ASSERT_TRUE(grown.is_object());
    ASSERT_EQ(grown["activeScene"], "Level_3010102");
    ASSERT_GE(Bought(grown), 2) << grown["unlockAreas"].dump();
    const json again = Run("again", {"--seconds", "8", "--click", "startBtn@1", "--click", "winBtn@2", "--click",
                                     "nextBtn@3", "--click", "startBtn@5"});
    ASSERT_TRUE(again.is_object());
    ASSERT_EQ(again["clicks"].size(), 4u) << again["clicks"].dump();
    EXPECT_EQ(again["activeScene"], "Level_3010102");
    EXPECT_EQ(again["currentLevelID"], 3010102);
    EXPECT_EQ(again["unlockAreas"], grown["unlockAreas"]);
    EXPECT_EQ(again["upgradeLevels"], grown["upgradeLevels"]);
}

// The prepare panel's level button: none for a new player, and once the
// factory is reached it goes back to the laundry, then on to the factory.
TEST_F(ProgressSimTest, ThePreparePanelTakesThePlayerToAnyLevelReached) {
    // A click that never found its button fails the run.
    const SimRun fresh = RunSim({"--seconds", "4", "--click", "levelBtn@1", "--data-dir", (dir / "fresh_data").string(),
                                 "--report", (dir / "fresh.json").string()},
                                "/dev/null", dir / "fresh.err");
    EXPECT_NE(fresh.exitCode, 0) << "one level reached: no button";
    const json freshReport = ReadJson(dir / "fresh.json");
    ASSERT_TRUE(freshReport.is_object());
    EXPECT_EQ(freshReport["clicks"][0]["clicked"], false);
    EXPECT_EQ(freshReport["activeScene"], "Level_3010101");

    const json back = Run("back", {"--seconds", "8", "--click", "startBtn@1", "--click", "winBtn@2", "--click",
                                   "nextBtn@3", "--click", "levelBtn@5"});
    ASSERT_TRUE(back.is_object());
    ASSERT_EQ(back["clicks"].size(), 4u);
    EXPECT_EQ(back["clicks"][3]["clicked"], true) << back["clicks"].dump();
    EXPECT_EQ(back["activeScene"], "Level_3010101");
    EXPECT_EQ(back["currentLevelID"], 3010101) << "the choice is kept";

    const json on = Run("on", {"--seconds", "4", "--click", "levelBtn@1"});
    ASSERT_TRUE(on.is_object());
    EXPECT_EQ(on["clicks"][0]["clicked"], true);
    EXPECT_EQ(on["activeScene"], "Level_3010102");
    EXPECT_EQ(on["gameState"], "GamePrepare");
}

}  // namespace

// The game panels in whole-game laundry-sim runs: buttons clicked through the
// pointer path start play (reported to analytics as level 1), pass the level
// to the next one (saved), restart it, and the open shop covers the prepare
// panel until it is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/sim_process.h"

using namespace sim_test;
using test_support::CountLine;

namespace {

class PanelsSimTest : public SimTest {
protected:
    // Runs laundry-sim on a fresh data directory; returns its exit code and fills `report`.
    int Sim(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data.string(), "--report", (dir / "report.json").string()});
        const SimRun run = Run(args);
        err = run.err;
        report = ReadJson(dir / "report.json");
        EXPECT_FALSE(report.is_discarded()) << "no JSON report: " << err;
        return run.exitCode;
    }

    // Recorded service calls of Analytics.log matching service and call.
    std::vector<nlohmann::json> ServiceCalls(const std::string& service, const std::string& call) const {
        return sim_test::ServiceCalls(data / "Analytics.log", service, call);
    }
    // The player record of a save slot (the JSON after the envelope's header line).
    nlohmann::json Slot(const char* name) const {
        const std::string text = ReadAll(data / name);
        const size_t body = text.find('{');
        if (body == std::string::npos) return nlohmann::json();
        return nlohmann::json::parse(text.substr(body), nullptr, false);
    }

    std::string err;
    nlohmann::json report;
};

}  // namespace

TEST_F(PanelsSimTest, StartButtonStartsPlayAndReportsTheStartOfLevelOne) {
    ASSERT_EQ(Sim({"--seconds", "8", "--click", "startBtn"}), 0) << err;
    EXPECT_EQ(report["gameState"], "GamePlaying");
    ASSERT_EQ(report["clicks"].size(), 1u);
    EXPECT_EQ(report["clicks"][0]["clicked"], true);

    // LevelStart(1) as the services received it.
    std::vector<nlohmann::json> progression = ServiceCalls("GameAnalytics", "AddProgressionEvent");
    int levelStarts = 0;
    for (const nlohmann::json& p : progression) {
        EXPECT_NE(p["args"]["progression"], "event_start_level0");
        levelStarts += p["args"]["status"] == "Start" && p["args"]["progression"] == "event_start_level1";
    }
    EXPECT_EQ(levelStarts, 1);
    // Each service call names the game's report behind it.
    for (const nlohmann::json& p : progression) {
        if (p["args"]["progression"] != "event_start_level1") continue;
        EXPECT_EQ(p["report"]["name"], "LevelStart");
        EXPECT_EQ(p["report"]["args"]["level"], 1);
    }
    std::vector<nlohmann::json> missions = ServiceCalls("TalkingData", "MissionBegin");
    ASSERT_EQ(missions.size(), 1u);
    EXPECT_EQ(missions[0]["args"]["missionId"], "1");

    const std::vector<std::string> log = LogTexts(data / "Debug.log");
    auto playing = std::find(log.begin(), log.end(), "[Korvo] GameController.GamePlaying()  游戏开始");
    ASSERT_NE(playing, log.end());
    EXPECT_NE(std::find(playing, log.end(), "[Korvo] 进入关卡!! level idx = 1"), log.end());
}

TEST_F(PanelsSimTest, WinThenNextLoadsTheSecondLevelAndSavesIt) {
    ASSERT_EQ(Sim({"--seconds", "10", "--click", "startBtn", "--click", "winBtn@4", "--click", "nextBtn@6"}),
              0)
        << err;
    for (const auto& click : report["clicks"]) EXPECT_EQ(click["clicked"], true) << click["name"];
    EXPECT_EQ(report["currentLevelID"], 3010102);
    EXPECT_EQ(report["activeScene"], "Level_3010102");
    EXPECT_EQ(report["gameState"], "GamePrepare") << "the new level ends its load in prepare";
    std::vector<std::string> scenes = report["scenes"];
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "GameUI"), 1) << "one interface scene at a time";
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "Level_3010101"), 0);

    for (const char* slot : {"SaveData_1", "SaveData_1_BackUp"}) {
        SCOPED_TRACE(slot);
        nlohmann::json record = Slot(slot);
        ASSERT_TRUE(record.is_object()) << ReadAll(data / slot);
        EXPECT_EQ(record["levels"]["currentLevelID"], 3010102);
        for (const auto& level : record["levels"]["levels"])
            if (level["levelID"] == 3010101)
                EXPECT_TRUE(level["levelState"] == 2 || level["levelState"] == "Passed")
                    << "the first level is passed";
    }
    bool finished = false;
    for (const nlohmann::json& p : ServiceCalls("GameAnalytics", "AddProgressionEvent"))
        finished |= p["args"]["status"] == "Complete" && p["args"]["progression"] == "event_finish_level1";
    EXPECT_TRUE(finished);
}

TEST_F(PanelsSimTest, LoseThenRestartReloadsTheFirstLevel) {
    ASSERT_EQ(
        Sim({"--seconds", "8", "--click", "startBtn", "--click", "loseBtn@2", "--click", "restartBtn@3"}), 0)
        << err;
    EXPECT_EQ(report["currentLevelID"], 3010101);
    EXPECT_EQ(report["activeScene"], "Level_3010101");
    EXPECT_EQ(report["gameState"], "GamePrepare");
    const std::vector<std::string> log = LogTexts(data / "Debug.log");
    EXPECT_EQ(CountLine(log, "[Korvo] GameController.GamePrepare()  游戏准备"), 2)
        << "start-up and the restart";
    EXPECT_EQ(CountLine(log, "[Korvo] 关卡失败!! level idx = 1"), 1);
}

// The shop sells nothing yet, so there is no shop button to press: the
// click waits for one all run long and is reported missed.
TEST_F(PanelsSimTest, NoShopButtonWhileTheShopSellsNothing) {
    EXPECT_EQ(Sim({"--seconds", "3", "--click", "shopBtn"}), 1) << err;
    EXPECT_EQ(report["gameState"], "GamePrepare");
    ASSERT_EQ(report["clicks"].size(), 1u);
    EXPECT_EQ(report["clicks"][0]["clicked"], false) << "no shop button";
    EXPECT_EQ(CountLine(LogTexts(data / "Debug.log"), "[Korvo] 打开商城界面"), 0);
}

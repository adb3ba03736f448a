// The game panels in whole-game laundry-sim runs: buttons clicked through the
// pointer path start play (reported to analytics as level 1), pass the level
// to the next one (saved), restart it, and the open shop covers the prepare
// panel until it is closed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> ReadLines(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Debug.log lines without their time stamps.
std::vector<std::string> LogTexts(const fs::path& file) {
    std::vector<std::string> out;
    for (const std::string& line : ReadLines(file)) {
        size_t stamp = line.find("]: ");
        out.push_back(stamp == std::string::npos ? line : line.substr(stamp + 3));
    }
    return out;
}

class PanelsSimTest : public ::testing::Test {
protected:
    PanelsSimTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("laundry_panels_e2e_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        data = dir / "data";
    }
    ~PanelsSimTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs laundry-sim on a fresh data directory; returns its exit code and fills `report`.
    int Sim(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data.string(), "--report", (dir / "report.json").string()});
        std::string cmd = Quote(std::string(LAUNDRY_BINARY_DIR) + "/laundry-sim");
        for (const std::string& a : args) cmd += " " + Quote(a);
        cmd += " >" + Quote((dir / "out.txt").string()) + " 2>" + Quote((dir / "err.txt").string());
        const int status = std::system(cmd.c_str());
        err = ReadAll(dir / "err.txt");
        report = nlohmann::json::parse(ReadAll(dir / "report.json"), nullptr, false);
        EXPECT_FALSE(report.is_discarded()) << "no JSON report: " << err;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Recorded service calls of Analytics.log matching service and call.
    std::vector<nlohmann::json> ServiceCalls(const std::string& service, const std::string& call) const {
        std::vector<nlohmann::json> out;
        for (const std::string& line : ReadLines(data / "Analytics.log")) {
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j["service"] == service && j["call"] == call) out.push_back(j);
        }
        return out;
    }
    // The player record of a save slot (the JSON after the envelope's header line).
    nlohmann::json Slot(const char* name) const {
        const std::string text = ReadAll(data / name);
        const size_t body = text.find('{');
        if (body == std::string::npos) return nlohmann::json();
        return nlohmann::json::parse(text.substr(body), nullptr, false);
    }
    static int CountOf(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    fs::path dir, data;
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
    EXPECT_EQ(CountOf(log, "[Korvo] GameController.GamePrepare()  游戏准备"), 2)
        << "start-up and the restart";
    EXPECT_EQ(CountOf(log, "[Korvo] 关卡失败!! level idx = 1"), 1);
}

TEST_F(PanelsSimTest, TheOpenShopCoversTheStartButtonUntilItIsClosed) {
    // Closed: start can be pressed after it.
    ASSERT_EQ(Sim({"--seconds", "5", "--click", "shopBtn", "--click", "closeBtn@1", "--click", "startBtn@2"}),
              0)
        << err;
    EXPECT_EQ(report["gameState"], "GamePlaying");
    EXPECT_EQ(CountOf(LogTexts(data / "Debug.log"), "[Korvo] 打开商城界面"), 1);

    // Left open: the start button is never reachable, so the run reports the missed click.
    fs::remove_all(data);
    EXPECT_EQ(Sim({"--seconds", "4", "--click", "shopBtn", "--click", "startBtn@1"}), 1);
    EXPECT_EQ(report["gameState"], "Shop");
    ASSERT_EQ(report["clicks"].size(), 2u);
    EXPECT_EQ(report["clicks"][1]["clicked"], false);
}

// The whole game, headless: after the start button, a drag held straight up
// the screen walks the player along +z in the first level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

class PlayerSimTest : public ::testing::Test {
public:
    PlayerSimTest() {
        dir_ = fs::temp_directory_path() /
               ("laundry_player_sim_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~PlayerSimTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Runs laundry-sim with `args` in a fresh data directory; the report, or null on failure.
    nlohmann::json RunSim(const std::string& name, const std::string& args) {
        const fs::path data = dir_ / (name + "_data");
        const fs::path report = dir_ / (name + ".json");
        const fs::path log = dir_ / (name + ".log");
        const std::string cmd = "'" + std::string(LAUNDRY_BINARY_DIR) + "/laundry-sim' --data-dir '" + data.string() +
                                "' --report '" + report.string() + "' " + args + " > '" + log.string() + "' 2>&1";
        const int rc = std::system(cmd.c_str());
        EXPECT_EQ(rc, 0) << cmd;
        std::ifstream in(report);
        if (!in) return nullptr;
        return nlohmann::json::parse(in, nullptr, false);
    }
    fs::path Write(const std::string& file, const std::string& text) {
        const fs::path p = dir_ / file;
        std::ofstream(p) << text;
        return p;
    }
    fs::path dir_;
};

float Z(const nlohmann::json& report) {
    const auto& p = report["playerPosition"];
    return p.is_array() && p.size() == 3 ? p[2].get<float>() : 0.0f;
}

}  // namespace

TEST_F(PlayerSimTest, ADragHeldUpTheScreenWalksThePlayerAlongPlusZ) {
    // Down after the start button's click, 200 pixels up, held for two seconds.
    const fs::path script = Write("up.jsonl",
                                  "{\"t\": 1.0, \"type\": \"down\", \"x\": 540, \"y\": 500}\n"
                                  "{\"t\": 1.1, \"type\": \"move\", \"x\": 540, \"y\": 700}\n"
                                  "{\"t\": 3.1, \"type\": \"up\", \"x\": 540, \"y\": 700}\n");
    const nlohmann::json still = RunSim("still", "--seconds 5 --click startBtn");
    const nlohmann::json walked = RunSim("walked", "--seconds 5 --click startBtn --input '" + script.string() + "'");
    ASSERT_TRUE(still.is_object());
    ASSERT_TRUE(walked.is_object());
    EXPECT_EQ(walked["gameState"], "GamePlaying");
    EXPECT_EQ(walked["inputErrors"], 0);
    ASSERT_TRUE(still["playerPosition"].is_array()) << "the level holds the player";
    ASSERT_TRUE(walked["playerPosition"].is_array());
    EXPECT_GT(Z(walked), Z(still) + 5.0f) << "two seconds at walking speed";
    EXPECT_NEAR(walked["playerPosition"][0].get<float>(), still["playerPosition"][0].get<float>(), 1e-3f)
        << "straight up the screen does not drift sideways";
}

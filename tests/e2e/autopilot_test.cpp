// laundry-sim --autopilot: five simulated minutes of the first shop played
// through the pointer, from a new data directory. Customers are served,
// every collected cash bundle is in the money, the producers' books balance,
// and the same seed plays the same game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class AutopilotTest : public ::testing::Test {
protected:
    AutopilotTest() {
        dir = fs::temp_directory_path() / ("laundry_autopilot_e2e_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~AutopilotTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // One run on its own new data directory; the parsed report (null when there is none).
    nlohmann::json Run(const std::string& name, int& exitCode, std::string& err) {
        const fs::path data = dir / (name + "_data");
        const fs::path report = dir / (name + ".json");
        std::string cmd = Quote(std::string(LAUNDRY_BINARY_DIR) + "/laundry-sim");
        const std::vector<std::string> args{"--seconds", "300",          "--click",  "startBtn",      "--autopilot", "--seed",
                                            "1",         "--data-dir", data.string(), "--report", report.string()};
        for (const std::string& a : args) cmd += " " + Quote(a);
        cmd += " >/dev/null 2>" + Quote((dir / (name + ".err")).string());
        const int status = std::system(cmd.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        err = ReadAll(dir / (name + ".err"));
        nlohmann::json j = nlohmann::json::parse(ReadAll(report), nullptr, false);
        return j.is_discarded() ? nlohmann::json() : j;
    }

    fs::path dir;
};

}  // namespace

TEST_F(AutopilotTest, FiveMinutesServeCustomersPayExactlyAndRepeat) {
    int code = 0;
    std::string err;
    nlohmann::json first = Run("first", code, err);
    ASSERT_EQ(code, 0) << err.substr(err.size() > 4000 ? err.size() - 4000 : 0);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["gameState"], "GamePlaying");
    EXPECT_EQ(first["activeScene"], "Level_3010101");
    EXPECT_GE(first["customersServed"].get<int>(), 10) << "paid and destroyed";
    ASSERT_TRUE(first["startMoney"].is_number());
    ASSERT_TRUE(first["cashValue"].is_number());
    const long long collected = first["bundlesCollected"].get<long long>();
    EXPECT_GT(collected, 0);
    EXPECT_EQ(first["money"].get<long long>() - first["startMoney"].get<long long>(),
              collected * first["cashValue"].get<long long>());
    EXPECT_EQ(first["countsConsistent"], true);

    nlohmann::json second = Run("second", code, err);
    ASSERT_EQ(code, 0) << err.substr(err.size() > 4000 ? err.size() - 4000 : 0);
    first.erase("wallSeconds");
    second.erase("wallSeconds");
    EXPECT_EQ(first, second) << "first:\n" << first.dump(2) << "\nsecond:\n" << second.dump(2);
}

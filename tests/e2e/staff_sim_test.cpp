// laundry-sim with hired helpers: --set changes the roster's scene values
// before the level wakes, and helpers alone keep the shop serving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/sim_process.h"

using namespace sim_test;

namespace {

class StaffSimTest : public SimTest {
protected:
    // A run from the first scene, the start button tapped, no other input.
    SimRun Play(double seconds, const std::vector<std::string>& extra) {
        // The fixed seed keeps runs comparable, and the report goes to the path that Report()
        // reads back. std::to_string writes 240 as "240.000000", so the simulator receives a
        // decimal number.
        std::vector<std::string> args = {"--data-dir", data.string(), "--seconds", std::to_string(seconds), "--click",
                                         "startBtn",   "--seed",      "1",         "--report",
                                         (dir / "report.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }
    // Reads what the latest Play left behind, so call it after Play and after checking the exit
    // code.
    nlohmann::json Report() { return ReadJson(dir / "report.json"); }
};

}  // namespace

TEST_F(StaffSimTest, SetHiresHelpersAtStartThatServeWithoutThePlayer) {
    // 4 minutes keeps the sanitizer build's run short (the 20-minute run is a laundry-sim command).
    SimRun run = Play(240, {"--set", "Staff:WorkerManager.workerCount=2"});
    // A fatal check, because the report means nothing if the run failed.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    nlohmann::json r = Report();
    EXPECT_EQ(r["helpersHired"], 2);
    // Index 0 is x and index 2 is z; the expected 0 and -6 are where the player stands untouched.
    EXPECT_NEAR(r["playerPosition"][0].get<double>(), 0.0, 1e-3) << "the player never moved";
    EXPECT_NEAR(r["playerPosition"][2].get<double>(), -6.0, 1e-3);
    std::vector<long long> windows = r["servedPerWindow"];
    // Must be fatal: with an empty list the loop below would check nothing and pass.
    ASSERT_EQ(windows.size(), 2u);
    for (size_t i = 0; i < windows.size(); ++i) EXPECT_GT(windows[i], 0) << "nobody served in window " << i;
    EXPECT_TRUE(r["countsConsistent"].get<bool>());
    EXPECT_LT(r["helperMaxIdleSeconds"].get<double>(), 30.0);
}

// The control for the test above: same length, seed and click, with the --set left out.
TEST_F(StaffSimTest, WithoutHelpersNobodyIsServed) {
    SimRun run = Play(240, {});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    nlohmann::json r = Report();
    EXPECT_EQ(r["helpersHired"], 0);
    EXPECT_EQ(r["servedPerWindow"], nlohmann::json::array({0, 0})) << "so the helpers are what serves above";
}

// The cases go from the outside in: a missing object, an object without that component, a value
// that is no number, and an unknown field. One second of play is enough, since the run is expected
// to fail anyway.
TEST_F(StaffSimTest, SetThatNeverAppliesOrIsRefusedFailsTheRun) {
    struct Case {
        const char* setting;
        const char* says;
    } cases[] = {
        {"Nobody:WorkerManager.workerCount=2", "no object 'Nobody'"},
        {"Staff:HR.workerCount=2", "no object 'Staff' with a HR"},
        {"Staff:WorkerManager.workerCount=many", "workerCount"},
        {"Staff:WorkerManager.noSuchField=1", "noSuchField"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        SimRun run = Play(1, {"--set", c.setting});
        // Non-fatal checks let the remaining settings run after one fails, and the trace names the
        // setting concerned.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

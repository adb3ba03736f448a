// The shop never stops: runs with nobody playing (helpers hired in the
// scene, the grown laundry, the grown factory) and the autopilot's slow and
// never-hiring players, on several seeds at once (one child process each).
// Every whole 2-minute window after the first makes something (customers
// served, or boxes shipped on the factory) and the report is not stalled;
// a shop with nobody playing and nobody hired reads stalled, in the game's
// flow and opened by itself, and so does one that stood still for its first
// minutes and then served.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/sim_process.h"

using namespace sim_test;

namespace {

struct StallCase {
    std::string name;
    std::vector<std::string> args;  // with --seconds and --seed
    int seconds = 0;
    bool stalls = false;  // expected: some 2 minutes of play made nothing
    bool servesLater = false;  // a stall that recovers: still read as stalled
};

std::vector<StallCase> Seeded(const std::string& name, std::vector<std::string> args, int seconds,
                              const std::vector<int>& seeds) {
    std::vector<StallCase> out;
    args.insert(args.end(), {"--seconds", std::to_string(seconds)});
    for (int seed : seeds) {
        StallCase c{name + "_seed" + std::to_string(seed), args, seconds};
        c.args.insert(c.args.end(), {"--seed", std::to_string(seed)});
        out.push_back(c);
    }
    return out;
}

std::vector<StallCase> NobodyPlaying() {
    std::vector<StallCase> cases;
    for (int helpers : {2, 5, 8}) {
        auto add = Seeded("helpers" + std::to_string(helpers),
                          {"--click", "startBtn", "--set", "Staff:WorkerManager.workerCount=" + std::to_string(helpers)},
                          1200, {1, 3});
        cases.insert(cases.end(), add.begin(), add.end());
    }
    for (auto add : {Seeded("grownLaundry", {"--click", "startBtn", "--grown"}, 1200, {1, 5}),
                     Seeded("grownFactory", {"--scene", "Level_3010102", "--grown"}, 1200, {1, 5})})
        cases.insert(cases.end(), add.begin(), add.end());
    cases.push_back({"nobodyHired_flow", {"--click", "startBtn", "--seconds", "300", "--seed", "1"}, 300, true});
    cases.push_back({"nobodyHired_scene", {"--scene", "Level_3010101", "--seconds", "300", "--seed", "1"}, 300, true});
    // Nobody plays for five minutes, then the autopilot does (once the timed click is done).
    cases.push_back({"deadThenPlayed",
                     {"--click", "startBtn", "--click", "addCoinBtn@300", "--autopilot", "--seconds", "600", "--seed", "1"},
                     600, true, true});
    return cases;
}

std::vector<StallCase> Profiles() {
    std::vector<StallCase> cases;
    for (const char* profile : {"slow", "nohire"}) {
        auto add = Seeded(profile, {"--click", "startBtn", "--autopilot-profile", profile}, 2700, {1, 2, 3, 4, 5});
        cases.insert(cases.end(), add.begin(), add.end());
    }
    return cases;
}

// The balance targets, when the tree has them (assets/balance/targets.json):
// how many empty 2-minute windows a run may have (0 without the file).
int AllowedEmptyWindows() {
    const nlohmann::json t = ReadJson(fs::path(LAUNDRY_TEST_SOURCE_DIR) / "assets/balance/targets.json");
    if (!t.is_object() || !t.contains("targets")) return 0;
    const nlohmann::json& empty = t["targets"].value("emptyWindows", nlohmann::json::object());
    return empty.value("max", 0);
}

class ShopStallTest : public SimTest {
protected:
    void RunAll(const std::vector<StallCase>& cases) {
        std::vector<std::future<SimRun>> runs;
        for (const StallCase& c : cases)
            runs.push_back(std::async(std::launch::async, [this, c] {
                std::vector<std::string> args = {"--data-dir", (dir / (c.name + "_data")).string(), "--report",
                                                 (dir / (c.name + ".json")).string()};
                args.insert(args.end(), c.args.begin(), c.args.end());
                return RunSim(args, dir / (c.name + ".out"), dir / (c.name + ".err"));
            }));
        for (size_t i = 0; i < cases.size(); ++i) {
            const StallCase& c = cases[i];
            SCOPED_TRACE(c.name);
            const SimRun run = runs[i].get();
            ASSERT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
            const nlohmann::json r = ReadJson(dir / (c.name + ".json"));
            ASSERT_TRUE(r.is_object());
            EXPECT_EQ(r["stalled"], c.stalls) << "stalledAt " << r["stalledAt"].dump();
            if (c.stalls) {
                ASSERT_TRUE(r["stalledAt"].is_number());
                EXPECT_LT(r["stalledAt"].get<double>(), 2.0) << "the dead span starts with play";
                if (c.servesLater) EXPECT_GT(r["customersServed"].get<long long>(), 0);
                continue;
            }
            EXPECT_TRUE(r["stalledAt"].is_null());
            const auto& served = r["servedPerWindow"];
            const auto& factory = r["factoryPerWindow"];
            const size_t windows = static_cast<size_t>(c.seconds / 120);
            std::string empty;
            int emptyWindows = 0;
            for (size_t w = 1; w < windows; ++w) {
                const long long made = (w < served.size() ? served[w].get<long long>() : 0) +
                                       (w < factory.size() ? factory[w]["boxesShipped"].get<long long>() : 0);
                if (made > 0) continue;
                ++emptyWindows;
                empty += " " + std::to_string(2 * w) + "-" + std::to_string(2 * w + 2);
            }
            EXPECT_LE(emptyWindows, AllowedEmptyWindows()) << "nothing served or shipped in minutes" << empty;
        }
    }
};

}  // namespace

TEST_F(ShopStallTest, NobodyPlayingTheShopRunsOnAndWithNobodyHiredItStalls) { RunAll(NobodyPlaying()); }

TEST_F(ShopStallTest, SlowAndNeverHiringPlayersNeverFreeze) { RunAll(Profiles()); }

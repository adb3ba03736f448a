// The whole game played by the autopilot from a new save, several seeds at
// once (one child process each): the laundry is won, then the factory from
// its START grows by a purchase at least every two minutes, ships boxes in
// every window, earns far more at its end than at its start and is won in
// 20 to 40 minutes; after that it is played on, not won again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/sim_process.h"

using namespace sim_test;
using nlohmann::json;

namespace {

constexpr int kLaundry = 3010101;
constexpr int kFactory = 3010102;
constexpr int kSeconds = 4800;  // room for a slow laundry and the slowest factory allowed
constexpr double kWindow = 120;
const std::vector<int> kSeeds = {1, 2, 3, 4, 5};

class FactoryGrowthTest : public SimTest {};

std::vector<double> MomentsOf(const json& list, int level) {
    std::vector<double> out;
    for (const json& m : list)
        if (m["levelID"] == level) out.push_back(m["at"].get<double>());
    return out;
}

// The mean of `key` over the whole windows inside [from, to].
double MeanOverWindows(const json& perWindow, const char* key, double from, double to) {
    double sum = 0;
    int n = 0;
    for (size_t w = 0; w < perWindow.size(); ++w)
        if (w * kWindow >= from - 1e-6 && (w + 1) * kWindow <= to + 1e-6) {
            sum += perWindow[w][key].get<double>();
            ++n;
        }
    return n ? sum / n : -1;
}

void CheckRun(const json& r) {
    ASSERT_TRUE(r.is_object());
    for (const json& p : r["purchases"]) ASSERT_TRUE(p.contains("level")) << p.dump();

    const std::vector<double> laundryWon = MomentsOf(r["levelsWon"], kLaundry);
    const std::vector<double> factoryStarted = MomentsOf(r["levelsStarted"], kFactory);
    const std::vector<double> factoryWon = MomentsOf(r["levelsWon"], kFactory);
    ASSERT_EQ(laundryWon.size(), 1u) << r["levelsWon"].dump();
    ASSERT_EQ(factoryWon.size(), 1u) << "won once, then played on: " << r["levelsWon"].dump();
    ASSERT_FALSE(factoryStarted.empty()) << r["levelsStarted"].dump();
    const double start = factoryStarted.front();
    const double won = factoryWon.front();
    EXPECT_GT(start, laundryWon.front());
    EXPECT_TRUE(std::any_of(factoryStarted.begin(), factoryStarted.end(), [&](double t) { return t > won; }))
        << "after the last level the factory is started again: " << r["levelsStarted"].dump();
    EXPECT_EQ(r["activeScene"], "Level_3010102");

    const double minutes = (won - start) / 60;
    EXPECT_GE(minutes, 20.0);
    EXPECT_LE(minutes, 40.0);

    // A purchase within a minute of START, then one at least every two minutes until the win.
    std::vector<double> times{start};
    for (const json& p : r["purchases"])
        if (p["level"] == kFactory && p["at"].get<double>() <= won + 1e-6) times.push_back(p["at"].get<double>());
    ASSERT_GE(times.size(), 2u) << r["purchases"].dump();
    EXPECT_LE(times[1] - start, 60.0);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_LE(times[i] - times[i - 1], kWindow) << "no purchase between " << times[i - 1] << " and " << times[i];

    const json& perWindow = r["factoryPerWindow"];
    for (size_t w = 0; w < perWindow.size(); ++w)
        if (w * kWindow >= start && (w + 1) * kWindow <= won)
            EXPECT_GT(perWindow[w]["boxesShipped"].get<int>(), 0) << "no box shipped in window " << w;

    const double first = MeanOverWindows(perWindow, "truckBundles", start, start + 300);
    const double last = MeanOverWindows(perWindow, "truckBundles", won - 600, won);
    ASSERT_GT(first, 0);
    EXPECT_GE(last, 2 * first) << "cash per window: " << first << " at first, " << last << " at the end";
}

}  // namespace

TEST_F(FactoryGrowthTest, TheWholeGameOnEverySeedGrowsTheFactoryToItsWin) {
    const std::vector<SimRun> runs = RunAutopilotSeeds(dir, kSeeds, kSeconds);
    for (size_t i = 0; i < kSeeds.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(kSeeds[i]));
        ASSERT_EQ(runs[i].exitCode, 0) << runs[i].err.substr(runs[i].err.size() > 2000 ? runs[i].err.size() - 2000 : 0);
        CheckRun(ReadJson(dir / ("seed" + std::to_string(kSeeds[i]) + ".json")));
    }
}

// laundry-sim's "timeline": a point every 10 simulated seconds whose last
// point is the run's end, with the money earned counted exactly (what is on
// hand, less what came in at the start, plus all that was spent). Through the
// game's start-up (coins of the record) and on a level opened by itself
// (local money), on a run that stops on the grid, one that stops between,
// and one of no steps at all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/shop_report.h"
#include "support/sim_process.h"

using namespace sim_test;

namespace {

struct TimelineCase {
    std::string name;
    std::vector<std::string> args;
    double seconds;
};

std::ostream& operator<<(std::ostream& os, const TimelineCase& c) { return os << c.name; }

class ReportTimelineTest : public SimTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(ReportTimelineTest, PointsEveryTenSecondsEndingOnTheReportsFigures) {
    const TimelineCase& c = GetParam();
    std::vector<std::string> args = {"--seconds", std::to_string(c.seconds), "--autopilot", "--seed", "3"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const nlohmann::json r = RunReport("run", args);
    ASSERT_TRUE(r.is_object());
    const auto& points = r["timeline"];
    ASSERT_TRUE(points.is_array());
    const size_t grid = static_cast<size_t>(std::floor(c.seconds / 10));
    const bool offGrid = std::fmod(c.seconds, 10) > 0;
    ASSERT_EQ(points.size(), grid + 1 + (offGrid ? 1 : 0)) << points.dump();

    // One point per step that reaches a multiple of 10 s; a run that stops between two adds its end.
    for (size_t i = 1; i <= grid; ++i) EXPECT_NEAR(points[i]["t"].get<double>(), 10.0 * i, 0.02) << i;
    EXPECT_NEAR(points.back()["t"].get<double>(), r["simSeconds"].get<double>(), 0.01);

    for (size_t i = 1; i < points.size(); ++i)
        for (const char* key : {"earned", "served", "shipped", "zonesBought"})
            EXPECT_GE(points[i][key].get<long long>(), points[i - 1][key].get<long long>()) << key << " at " << i;

    const auto& last = points.back();
    EXPECT_EQ(last["money"], r["money"]);
    EXPECT_EQ(last["levelID"], r["currentLevelID"]);
    EXPECT_EQ(last["zonesBought"], r["unlocksBought"]);
    EXPECT_EQ(last["served"], r["customersServed"]);
    long long perWindow = 0;
    for (const auto& w : r["servedPerWindow"]) perWindow += w.get<long long>();
    EXPECT_EQ(last["served"].get<long long>(), perWindow);
    EXPECT_EQ(last["shipped"], r["boxesShipped"]);
    const long long start = r["startMoney"].is_number() ? r["startMoney"].get<long long>() : 0;
    EXPECT_EQ(last["earned"].get<long long>(), r["money"].get<long long>() - start + ReportSpent(r))
        << "every coin credited is on hand or was spent";
    EXPECT_GT(last["earned"].get<long long>(), 0);
    EXPECT_GT(last["zonesBought"].get<int>(), 0) << "the money went somewhere";
}

class ReportTimelineEndTest : public SimTest {};

TEST_F(ReportTimelineEndTest, ARunOfNoStepsHasOnePointItsEnd) {
    const nlohmann::json r = RunReport("run", {"--seconds", "0"});
    ASSERT_TRUE(r.is_object());
    ASSERT_EQ(r["timeline"].size(), 1u) << r["timeline"].dump();
    EXPECT_EQ(r["timeline"][0]["t"], 0.0);
    EXPECT_EQ(r["timeline"][0]["money"], r["money"]);
    EXPECT_EQ(r["timeline"][0]["levelID"], r["currentLevelID"]);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReportTimelineTest,
    ::testing::Values(TimelineCase{"ThroughStartUpOnTheGrid", {"--click", "startBtn"}, 240},
                      TimelineCase{"LevelByItselfBetweenPoints", {"--scene", "Level_3010101", "--fps", "30"}, 125}),
    [](const ::testing::TestParamInfo<TimelineCase>& info) { return info.param.name; });

}  // namespace

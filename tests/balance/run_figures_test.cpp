// A run's balance figures from a report of laundry-sim's form: purchases,
// timeline and the end keys.
#include <gtest/gtest.h>

#include <string>

#include "balance/run_figures.h"

namespace {

using Json = nlohmann::json;

// A 250 s run: points every 10 s; served every 10 s until 130 s, then none;
// purchases at 40 (hire), 70 (unlock), 100 (upgrade), 200 (unlock).
Json Report(Json levelWonAt = nullptr) {
    Json timeline = Json::array();
    for (int i = 0; i <= 25; ++i) {
        const int t = i * 10;
        // The first point lies at 0.02 s, not at 0, so the figures must cope with a timeline that
        // starts a little late. Served, earned and zonesBought are running totals; served stops at
        // 13 from 130 s on.
        timeline.push_back({{"t", i == 0 ? 0.02 : t}, {"money", t}, {"earned", 2 * t}, {"served", std::min(t, 130) / 10},
                            {"shipped", 0}, {"zonesBought", t >= 200 ? 2 : t >= 70 ? 1 : 0}, {"levelID", 3010101}});
    }
    Json purchases = Json::array({{{"at", 40.0}, {"kind", "hire"}, {"what", "helper 1"}, {"price", 150}},
                                  {{"at", 70.0}, {"kind", "unlock"}, {"what", "UnlockA"}, {"price", 300}},
                                  {{"at", 100.0}, {"kind", "upgrade"}, {"what", "player speed"}, {"price", 200}},
                                  {{"at", 200.0}, {"kind", "unlock"}, {"what", "UnlockB"}, {"price", 500}}});
    // The run ends a hair past 250 s, so a figure asked for at 250 is still inside it.
    return {{"simSeconds", 250.00001}, {"firstServedAt", 9.5}, {"levelWonAt", levelWonAt}, {"stalled", false},
            {"timeline", timeline}, {"purchases", purchases}};
}

TEST(RunFiguresTest, FiguresOfARun) {
    const Json r = Report();
    EXPECT_EQ(RunFigures::Figure(r, "firstServedAt"), 9.5);
    EXPECT_EQ(RunFigures::Figure(r, "firstZoneAt"), 70.0) << "the hire before it is no zone";
    // The waits are 40, 30, 30 and 100 s between purchases and 50 s from the last one to the end.
    EXPECT_EQ(RunFigures::Figure(r, "longestPurchaseWait"), 100.0) << "from 100 to 200 s";
    EXPECT_TRUE(RunFigures::Figure(r, "levelWonAt").is_null());
    EXPECT_EQ(RunFigures::Figure(r, "stalled"), false);
    EXPECT_EQ(RunFigures::Figure(r, "emptyWindows"), 0) << "the second window (120-240 s) served one at 130 s";
    EXPECT_EQ(RunFigures::Figure(r, "zonesBought", 100), 1);
    EXPECT_EQ(RunFigures::Figure(r, "served", 250), 13);
    // Points lie at 90 and 100 s; the one at 90 holds 2 * 90 = 180, with no interpolation between
    // them.
    EXPECT_EQ(RunFigures::Figure(r, "earned", 95), 180) << "the last point at or before 95 s";
    EXPECT_TRUE(RunFigures::Figure(r, "served", 300).is_null()) << "past the run's end";
}

TEST(RunFiguresTest, TheLongestWaitRunsFromTheStartToTheWinOrTheEnd) {
    Json r = Report();
    // 130 s before the only purchase against 120 s after it, so the opening wait wins.
    r["purchases"] = Json::array({{{"at", 130.0}, {"kind", "unlock"}, {"what", "UnlockA"}, {"price", 1}}});
    EXPECT_EQ(RunFigures::Figure(r, "longestPurchaseWait"), 130.0) << "from the start";
    r["purchases"] = Json::array({{{"at", 20.0}, {"kind", "unlock"}, {"what", "UnlockA"}, {"price", 1}}});
    // The report ends at 250.00001 s, yet exactly 230.0 is expected: the tiny excess must not
    // reach the figure.
    EXPECT_EQ(RunFigures::Figure(r, "longestPurchaseWait"), 230.0) << "to the end of a run not won";
    r = Report(205.0);
    EXPECT_EQ(RunFigures::Figure(r, "longestPurchaseWait"), 100.0) << "won at 205 s: the wait ends there";
    // With the win at 150 s the waits are 40, 30, 30 and 50 s. Counting the purchase at 200 s
    // would give 100 instead.
    r = Report(150.0);
    EXPECT_EQ(RunFigures::Figure(r, "longestPurchaseWait"), 50.0) << "purchases after the win are the next level's";
    r["purchases"] = Json::array();
    // Without purchases the whole time to the win, still 150 s, is one wait.
    EXPECT_EQ(RunFigures::Figure(r, "longestPurchaseWait"), 150.0);
    EXPECT_TRUE(RunFigures::Figure(r, "firstZoneAt").is_null());
}

TEST(RunFiguresTest, WholeWindowsFromTheTimeline) {
    Json r = Report();
    // Windows are 120 s long and hold the difference between the totals at their two ends. The
    // second has 13 - 12 = 1 served and 480 - 240 = 240 earned; the last 10 s of the run fill no
    // window and are dropped.
    const auto windows = RunFigures::Windows(r);
    ASSERT_EQ(windows.size(), 2u) << "250 s hold two whole windows";
    EXPECT_EQ(windows[0].served, 12);
    EXPECT_EQ(windows[0].earned, 240);
    EXPECT_EQ(windows[1].served, 1);
    EXPECT_EQ(windows[1].earned, 240);
    // Nothing served after 120 s: the second window is empty, unless boxes shipped in it.
    for (auto& p : r["timeline"]) p["served"] = std::min(p["served"].get<int>(), 12);
    EXPECT_EQ(RunFigures::Figure(r, "emptyWindows"), 1);
    // Index 20 is the point at 200 s. Shipped is a running total, so the later points must carry
    // the 3 too, or the total would fall back to 0 before the window ends.
    r["timeline"][20]["shipped"] = 3;
    for (size_t i = 21; i < r["timeline"].size(); ++i) r["timeline"][i]["shipped"] = 3;
    EXPECT_EQ(RunFigures::Figure(r, "emptyWindows"), 0);
    r.erase("timeline");
    EXPECT_TRUE(RunFigures::Figure(r, "emptyWindows").is_null()) << "a report without a timeline has no windows";
}

// A 1500 s run won at 1450 s (window 12): coins earned 100 a window in minutes
// 2 to 6, 250 in the five windows before the win's; machine A washed 40, B 10,
// C was never in play; an upgrade every minute.
Json WonRun() {
    Json timeline = Json::array();
    for (int t = 0; t <= 1500; t += 10) {
        // The total is built anew for each point by adding up the windows reached so far, the last
        // of them in part.
        long long earned = 0;
        for (int w = 0; w * 120 < t; ++w) {
            // Windows 7 to 11 cover 840 to 1440 s, the five whole ones before the window that
            // holds the win.
            const int perWindow = w >= 7 && w < 12 ? 250 : 100;
            // At 130 s window 0 gives its full 100 and window 1 gives 10 * 100 / 120 = 8 in whole
            // numbers. At a window's end the division is exact, so rounding does not touch the
            // per-window sums.
            earned += std::min(t - w * 120, 120) * perWindow / 120;
        }
        timeline.push_back({{"t", t}, {"money", 0}, {"earned", earned}, {"served", t / 10}, {"shipped", 0},
                            {"zonesBought", 0}, {"levelID", 3010101}});
    }
    Json washed = {{"A", Json::array()}, {"B", Json::array()}, {"C", Json::array()}};
    // Thirteen entries for 1500 s: twelve whole windows and the begun one.
    for (int w = 0; w < 13; ++w) {
        washed["A"].push_back(8);
        // Null marks a window in which the machine was not in play, unlike 0, which means in play
        // but unused. B joins at window 7.
        washed["B"].push_back(w >= 7 ? Json(2) : Json());
        washed["C"].push_back(nullptr);
    }
    Json purchases = Json::array();
    // Purchases at 60, 120 and so on to 1560 s, so they run past both the win at 1450 s and the
    // report's end at 1500 s.
    for (int i = 0; i < 26; ++i) purchases.push_back({{"at", 60.0 * (i + 1)}, {"kind", "upgrade"}, {"what", "x"}, {"price", 1}});
    return {{"simSeconds", 1500.0}, {"levelWonAt", 1450.0}, {"timeline", timeline}, {"purchases", purchases},
            {"washedPerWindow", washed}};
}

TEST(RunFiguresTest, TheEconomyAsTheShopGrowsToTheWin) {
    Json r = WonRun();
    // 250 a window late against 100 a window early.
    EXPECT_DOUBLE_EQ(RunFigures::Figure(r, "earnedGrowth").get<double>(), 2.5);
    EXPECT_DOUBLE_EQ(RunFigures::Figure(r, "quietestMachineShare").get<double>(), 0.25) << "B 10 of A's 40; C never in play";
    EXPECT_EQ(RunFigures::Figure(r, "upgradesBeforeWin"), 24) << "every minute to 1440 s; the ones after the win are not";

    // B now has 2, 2, 0, 0, 2 in windows 7 to 11, so 6 of A's 40. The zeros count as idle time and
    // do not take B out of the comparison as nulls would.
    r["washedPerWindow"]["B"][9] = 0;
    r["washedPerWindow"]["B"][10] = 0;
    EXPECT_DOUBLE_EQ(RunFigures::Figure(r, "quietestMachineShare").get<double>(), 0.15);
    r.erase("washedPerWindow");
    EXPECT_TRUE(RunFigures::Figure(r, "quietestMachineShare").is_null()) << "a report without the washing books";
    // 700 s falls in window 5, so the five windows before it are 0 to 4 and overlap the early ones
    // they would be compared with.
    r["levelWonAt"] = 700.0;
    EXPECT_TRUE(RunFigures::Figure(r, "earnedGrowth").is_null()) << "won before the late windows are past minute 6";
    r["levelWonAt"] = nullptr;
    EXPECT_TRUE(RunFigures::Figure(r, "earnedGrowth").is_null()) << "not won";
    // The purchase at 1500 s, the 25th, still counts; the one at 1560 s does not.
    EXPECT_EQ(RunFigures::Figure(r, "upgradesBeforeWin"), 25) << "not won: up to the run's end";
}

}  // namespace

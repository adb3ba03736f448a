/*
 * Computes the figures of one run from its parsed report. Figure is the entry point: timeline keys
 * go to ValueAt, and the other names go to a helper each or straight to a report key. Windows
 * takes differences of ValueAt readings, and the window figures build on it. The code counts on
 * purchases and timeline points being in time order, since its loops stop at the first one that is
 * too late. A new whole-run figure needs both its name in kRunKeys, or targets naming it are
 * refused, and a branch in Figure, or it reads null.
 */
#include "balance/run_figures.h"

#include <algorithm>
#include <cmath>

#include "balance/balance_run.h"
#include "balance/balance_targets.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr double kSlack = 0.05;  // timeline times are rounded to 0.01 s
const char* const kTimelineKeys[] = {"served", "zonesBought", "earned", "money", "shipped"};
const char* const kRunKeys[] = {"firstServedAt", "firstZoneAt",       "longestPurchaseWait", "levelWonAt",
                                "emptyWindows",  "stalled",           "upgradesBeforeWin",   "earnedGrowth",
                                "quietestMachineShare"};
constexpr size_t kLateWindows = 5;  // the last ten minutes before the win

double Tenth(double t) { return std::round(t * 10) / 10; }

double SimSeconds(const nlohmann::json& r) {
    return r.contains("simSeconds") && r["simSeconds"].is_number() ? r["simSeconds"].get<double>() : 0;
}

Json FirstZoneAt(const nlohmann::json& r) {
    for (const auto& p : ReportList(r, "purchases"))
        if (p.value("kind", "") == "unlock" && p["at"].is_number()) return p["at"].get<double>();
    return nullptr;
}

Json LongestPurchaseWait(const nlohmann::json& r) {
    const double end = RunFigures::PlayEnd(r);
    double last = 0, longest = 0;
    for (const auto& p : ReportList(r, "purchases")) {
        if (!p["at"].is_number()) continue;
        const double at = p["at"].get<double>();
        // Purchases after the win do not count; the rest of the list is later still, so the loop
        // can end.
        if (at > end) break;
        longest = std::max(longest, at - last);
        last = at;
    }
    // The stretch after the last purchase counts too: purchases at 30 and 100 with an end at 400
    // give waits of 30, 70 and 300, so 300.
    return Tenth(std::max(longest, end - last));
}

Json EmptyWindows(const nlohmann::json& r) {
    // Without a timeline Windows would read zeros throughout and each window would look empty, so
    // the figure is null instead.
    if (ReportList(r, "timeline").empty()) return nullptr;
    long long empty = 0;
    for (const RunWindow& w : RunFigures::Windows(r)) empty += w.served == 0 && w.shipped == 0;
    return empty;
}

Json UpgradesBeforeWin(const nlohmann::json& r) {
    const double end = RunFigures::PlayEnd(r);
    long long n = 0;
    for (const auto& p : ReportList(r, "purchases"))
        n += p["at"].is_number() && p["at"].get<double>() <= end && p.value("kind", "") == "upgrade";
    return n;
}

// The window the win fell in; 0 when the level was not won or too early for the late windows.
size_t WinWindow(const nlohmann::json& r) {
    if (!r.contains("levelWonAt") || !r["levelWonAt"].is_number()) return 0;
    // A win at 1500 s gives 1500 / 120 = 12.5, so window 12, and the late windows are 7 to 11.
    const size_t w = static_cast<size_t>(r["levelWonAt"].get<double>() / RunFigures::kWindowSeconds);
    // The least window let through is 7, whose late windows are 2 to 6; this also keeps win -
    // kLateWindows from wrapping below zero.
    return w >= kLateWindows + 2 ? w : 0;
}

Json EarnedGrowth(const nlohmann::json& r) {
    const size_t win = WinWindow(r);
    const std::vector<RunWindow> windows = RunFigures::Windows(r);
    // The loop below reads up to window win - 1, so the timeline must yield at least win whole
    // windows.
    if (win == 0 || windows.size() < win) return nullptr;
    double late = 0;
    for (size_t w = win - kLateWindows; w < win; ++w) late += static_cast<double>(windows[w].earned);
    // Windows 1 and 2 run from 120 to 360 s; the opening window is left out.
    const double early = static_cast<double>(windows[1].earned + windows[2].earned) / 2;
    if (early <= 0) return nullptr;
    // A ratio of averages per window: 5000 coins over the five late windows is 1000 each, and
    // against 400 early that gives 2.5.
    return late / kLateWindows / early;
}

Json QuietestMachineShare(const nlohmann::json& r) {
    const size_t win = WinWindow(r);
    if (win == 0 || !r.contains("washedPerWindow") || !r["washedPerWindow"].is_object()) return nullptr;
    // -1 means no machine seen yet; 0 would not do, as a machine in play may have washed nothing.
    long long busiest = 0, quietest = -1;
    for (const auto& [name, windows] : r["washedPerWindow"].items()) {
        long long washed = 0;
        bool inPlay = false;
        for (size_t w = win - kLateWindows; w < win && w < windows.size(); ++w)
            if (windows[w].is_number()) {
                inPlay = true;
                washed += windows[w].get<long long>();
            }
        // A machine with no number in these windows is passed over; counted as 0 it would drag the
        // share down to 0.
        if (!inPlay) continue;
        busiest = std::max(busiest, washed);
        quietest = quietest < 0 ? washed : std::min(quietest, washed);
    }
    // Also covers no machine in play, and keeps the division below from having a zero divisor.
    if (busiest == 0) return nullptr;
    return static_cast<double>(quietest) / static_cast<double>(busiest);
}

Json Key(const nlohmann::json& r, const char* key) { return r.contains(key) ? Json(r[key]) : Json(); }

}  // namespace

bool RunFigures::Known(const std::string& figure) {
    return NeedsTime(figure) ||
           std::any_of(std::begin(kRunKeys), std::end(kRunKeys), [&](const char* k) { return figure == k; });
}

bool RunFigures::NeedsTime(const std::string& figure) {
    return std::any_of(std::begin(kTimelineKeys), std::end(kTimelineKeys), [&](const char* k) { return figure == k; });
}

double RunFigures::PlayEnd(const nlohmann::json& r) {
    return r.contains("levelWonAt") && r["levelWonAt"].is_number() ? r["levelWonAt"].get<double>() : Tenth(SimSeconds(r));
}

Json RunFigures::ValueAt(const nlohmann::json& r, const std::string& key, double t) {
    const auto& points = ReportList(r, "timeline");
    if (points.empty() || t > SimSeconds(r) + kSlack) return nullptr;
    Json value = nullptr;
    for (const auto& p : points) {
        // Points past t end the search, leaving the last one at or before it; the slack lets a
        // point rounded to 300.01 still count for 300.
        if (p["t"].get<double>() > t + kSlack) break;
        value = p[key];
    }
    // When t lies before the first point, that first point's value stands in.
    return value.is_null() ? Json(points.front()[key]) : value;
}

std::vector<RunWindow> RunFigures::Windows(const nlohmann::json& r) {
    std::vector<RunWindow> windows;
    // The slack saves a last window cut short by rounding: 599.96 s becomes 600.01, which is 5
    // windows, not 4.
    const int whole = static_cast<int>(std::floor((SimSeconds(r) + kSlack) / kWindowSeconds));
    auto at = [&](const char* key, double t) -> long long {
        if (t <= 0) return 0;  // counted from the run's start
        const Json v = ValueAt(r, key, t);
        return v.is_number() ? v.get<long long>() : 0;
    };
    for (int w = 0; w < whole; ++w) {
        const double from = w * kWindowSeconds, to = from + kWindowSeconds;
        // The timeline holds running totals, so a window's share is a difference: 300 earned by
        // 120 s and 750 by 240 s make 450 for window 1.
        windows.push_back(RunWindow{from, to, at("earned", to) - at("earned", from), at("served", to) - at("served", from),
                                    at("shipped", to) - at("shipped", from)});
    }
    return windows;
}

Json RunFigures::Figure(const nlohmann::json& r, const std::string& figure, std::optional<double> at) {
    if (NeedsTime(figure)) return at ? ValueAt(r, figure, *at) : Json();
    if (figure == "firstZoneAt") return FirstZoneAt(r);
    if (figure == "longestPurchaseWait") return LongestPurchaseWait(r);
    if (figure == "emptyWindows") return EmptyWindows(r);
    if (figure == "upgradesBeforeWin") return UpgradesBeforeWin(r);
    if (figure == "earnedGrowth") return EarnedGrowth(r);
    if (figure == "quietestMachineShare") return QuietestMachineShare(r);
    if (figure == "firstServedAt" || figure == "levelWonAt" || figure == "stalled") return Key(r, figure.c_str());
    return nullptr;
}

Json RunFigures::Of(const nlohmann::json& r, const BalanceTarget& target) { return Figure(r, target.figure, target.at); }

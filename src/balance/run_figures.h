// RunFigures: what a balance page says about one run, read from the run's
// laundry-sim report (its purchases, timeline and end keys):
//
//   firstServedAt        the report's: when the first customer was served
//   firstZoneAt          when the first unlock zone was bought
//   longestPurchaseWait  the longest stretch without a purchase, from the start
//                        to the win (or the run's end when the level is not won)
//   levelWonAt           the report's: when the level was won
//   emptyWindows         whole 2-minute windows in which nobody was served and
//                        no box shipped
//   stalled              the report's
//   upgradesBeforeWin    upgrade levels bought up to the win (or the run's end)
//   earnedGrowth         coins earned a window over the five whole windows
//                        before the win's window, over those of minutes 2 to 6
//   quietestMachineShare over those five windows, what the machine in play that
//                        washed least washed, over the busiest one's (from the
//                        report's washedPerWindow: a machine's null windows are
//                        windows it was not in play)
//   served, zonesBought, earned, money, shipped
//                        the timeline's figure at a given second
//
// Every figure is null when the run has none (nobody served, no zone, not won,
// a run shorter than the second asked for).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct BalanceTarget;

struct RunWindow {
    double from = 0, to = 0;
    long long earned = 0, served = 0, shipped = 0;
};

class RunFigures {
public:
    static constexpr double kWindowSeconds = 120.0;

    static bool Known(const std::string& figure);
    // Whether the figure is read from the timeline at a second.
    static bool NeedsTime(const std::string& figure);

    static nlohmann::ordered_json Figure(const nlohmann::json& report, const std::string& figure,
                                         std::optional<double> at = std::nullopt);
    static nlohmann::ordered_json Of(const nlohmann::json& report, const BalanceTarget& target);

    // The whole 2-minute windows of the run, from its timeline.
    static std::vector<RunWindow> Windows(const nlohmann::json& report);
    // A timeline key at second t (the last point at or before it); null past the run's end.
    static nlohmann::ordered_json ValueAt(const nlohmann::json& report, const std::string& key, double t);
    // The end of the stretch purchases are looked at in: the win, else the run's end.
    static double PlayEnd(const nlohmann::json& report);
};

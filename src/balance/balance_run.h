// BalanceRun: one laundry-sim run of a balance page: its seed, the autopilot
// profile it played ("" for the autopilot's own way) and its parsed report.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct BalanceRun {
    unsigned seed = 0;
    std::string profile;
    nlohmann::json report;

    std::string ProfileLabel() const { return profile.empty() ? "default" : profile; }
};

// A list key of a report, or an empty list when it has none.
const nlohmann::json& ReportList(const nlohmann::json& report, const char* key);
// Pointers to the runs of one profile, in seed order.
std::vector<const BalanceRun*> RunsOf(const std::vector<BalanceRun>& runs, const std::string& profile);
// The median of values (the mean of the middle two for an even count); 0 when empty.
double Median(std::vector<double> values);

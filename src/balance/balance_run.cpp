/*
 * Reads lists out of a report, picks one profile's runs and takes medians; RunsOf returns pointers
 * into the caller's vector, so they last only while it is neither resized nor destroyed.
 */
#include "balance/balance_run.h"

#include <algorithm>

const nlohmann::json& ReportList(const nlohmann::json& report, const char* key) {
    // Static, so the returned reference stays valid after the call when the key is missing or no
    // array.
    static const nlohmann::json empty = nlohmann::json::array();
    return report.is_object() && report.contains(key) && report[key].is_array() ? report[key] : empty;
}

std::vector<const BalanceRun*> RunsOf(const std::vector<BalanceRun>& runs, const std::string& profile) {
    std::vector<const BalanceRun*> of;
    for (const BalanceRun& r : runs)
        if (r.profile == profile) of.push_back(&r);
    std::sort(of.begin(), of.end(), [](const BalanceRun* a, const BalanceRun* b) { return a->seed < b->seed; });
    return of;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

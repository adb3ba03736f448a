// BalanceTargets: what a balanced shop must reach, read from one file
// (assets/balance/targets.json) that laundry-balance and the whole-game tests
// share. Each target names a figure of a run (run_figures.h) and bounds:
//
//   "firstZoneAt": {"label": "first zone", "unit": "s", "below": 90}
//   "zonesBy5min": {"label": "zones bought by 5:00", "figure": "zonesBought", "at": 300, "min": 2}
//
// A figure passes when it is below `below`, at most `max`, at least `min`
// and equal to `equals` (whichever are given); a missing figure (nobody
// served, no zone bought, the level not won, a run too short for `at`)
// fails. `figure` defaults to the target's key.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct BalanceTarget {
    std::string key;
    std::string label;
    std::string unit;    // "s" for times, else ""
    std::string figure;  // the run figure it bounds
    std::optional<double> at;
    std::optional<double> below, max, min;
    nlohmann::ordered_json equals;  // null: not bounded so

    bool Passes(const nlohmann::ordered_json& value) const;
    // "< 90 s", "1500 – 2700 s", "= false", ">= 2".
    std::string Bounds() const;
};

struct BalanceTargets {
    std::vector<BalanceTarget> list;

    // false with `error` (one line naming the file and the target) on a bad file.
    static bool Load(const std::string& path, BalanceTargets& out, std::string& error);
    static bool Parse(const std::string& text, const std::string& path, BalanceTargets& out, std::string& error);
    const BalanceTarget* Find(const std::string& key) const;
};

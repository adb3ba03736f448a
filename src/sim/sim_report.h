// SimReport: the JSON report laundry-sim writes at the end of a run.
//
// The core keys come first: frames, simSeconds, wallSeconds, gameState (the
// state's name, "None" without a controller), scenes (loaded scene names),
// activeScene, money, currentLevelID, then the run's own (fps, seed, clicks,
// inputErrors). Any part of the game can add keys of its own without touching
// the sim, from its .cpp:
//
//   SIM_REPORT_FIELD("customersServed", [] { return nlohmann::ordered_json(CustomerSpawner::Served()); });
//
// Added keys are computed after the last simulated frame, before the quit
// sequence, with the run's World current, and follow the core keys in name
// order. A key that throws is reported as null with an error line.
//
// Keys that need the run's history add a sampler, called after every
// simulated frame with the simulated seconds so far:
//
//   SIM_REPORT_SAMPLER([](double simSeconds) { ... });
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

struct SimRunInfo {
    long long frames = 0;
    double simSeconds = 0;
    double wallSeconds = 0;
    int fps = 0;
    nlohmann::ordered_json seed;  // null when not given
    nlohmann::ordered_json clicks = nlohmann::ordered_json::array();
    int inputErrors = 0;
};

class SimReport {
public:
    using Field = std::function<nlohmann::ordered_json()>;

    // Adds (or replaces) a key; returns true so it can initialise a static.
    static bool AddField(const std::string& key, Field field);

    using Sampler = std::function<void(double simSeconds)>;
    static bool AddSampler(Sampler sampler);
    // Runs every sampler (the runner calls it after each frame).
    static void Sample(double simSeconds);

    // The game's state now, with the run's information.
    static nlohmann::ordered_json Build(const SimRunInfo& info);

    // The report's "money" and "currentLevelID" now (for keys that follow them over time).
    static long long Money();
    static long long CurrentLevelID();
};

#define SIM_REPORT_CAT2(a, b) a##b
#define SIM_REPORT_CAT(a, b) SIM_REPORT_CAT2(a, b)
#define SIM_REPORT_FIELD(key, ...) \
    static const bool SIM_REPORT_CAT(kSimReportField_, __LINE__) = ::SimReport::AddField(key, __VA_ARGS__)
#define SIM_REPORT_SAMPLER(...) \
    static const bool SIM_REPORT_CAT(kSimReportSampler_, __LINE__) = ::SimReport::AddSampler(__VA_ARGS__)

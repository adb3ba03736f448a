// BalanceOptions: the command line of laundry-balance.
//
//   laundry-balance [--seeds LIST] [--seconds S] [--out FILE] [--profiles A,B,...]
//                   [--set PATH:TYPE.FIELD=VALUE]... [--jobs N] [--reports DIR]
//                   [--sim PROGRAM] [--targets FILE]
//
// LIST is seeds and ranges joined by commas ("1-8", "1,3,10-12"). Parse
// refuses unknown options, missing values and values out of range with one
// line saying which.
#pragma once
#include <string>
#include <vector>

struct BalanceOptions {
    static constexpr double kMaxSeconds = 1.0e6;
    static constexpr int kMaxRuns = 1000;

    std::vector<unsigned> seeds = {1, 2, 3, 4, 5, 6, 7, 8};
    double seconds = 2700;
    std::string out = "balance.html";
    std::vector<std::string> profiles;  // empty: the autopilot as it plays by default
    std::vector<std::string> sets;      // passed to every run as --set
    int jobs = 0;                       // 0: the machine's cores
    std::string reportsDir;             // "": the runs' reports are not kept
    std::string sim;                    // "": laundry-sim beside this program
    std::string targets;                // "": assets/balance/targets.json beside this program
    bool help = false;

    static bool Parse(const std::vector<std::string>& args, BalanceOptions& out, std::string& error);
    // "1-8" or "1,3,10-12" (ascending ranges, no repeats).
    static bool ParseSeeds(const std::string& text, std::vector<unsigned>& out);
    static const char* Usage();
};

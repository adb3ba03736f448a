// BalancePage: the one self-contained HTML page laundry-balance writes (no
// script, fonts or images from anywhere: it opens from disk and prints).
// Sections: what was run; per profile the money chart and the 2-minute
// windows; the table of targets, one row per run with every figure green
// (met) or red (missed), and per profile how many seeds met each; the price
// of every purchase against its time. The figures are also embedded as JSON
// (<script type="application/json" id="balance-data">) for tools and tests.
#pragma once
#include <string>
#include <vector>

#include "balance/balance_run.h"
#include "balance/balance_targets.h"

struct BalancePageInput {
    std::vector<BalanceRun> runs;
    std::vector<std::string> profiles;  // in the order asked; "" is the autopilot's own way
    BalanceTargets targets;
    std::string targetsPath;
    double seconds = 0;
    std::vector<std::string> sets;
    double wallSeconds = 0;
    int jobs = 0;
    std::string writtenAt;  // UTC, "2027-01-04 12:00"
};

std::string BalancePage(const BalancePageInput& in);

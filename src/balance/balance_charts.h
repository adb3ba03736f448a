// The charts of a balance page, each one inline SVG of fixed proportions
// (it scales with the page) that carries its data in data- attributes, so
// tests and curious designers can read what was drawn:
//
//   MoneyChart   money on hand over time for one profile: the median over
//                the seeds as a line, lowest to highest as a band, and a mark
//                per purchase at its median time (zones named above the plot,
//                upgrades and hires as small marks with their names on hover)
//   WindowChart  per whole 2-minute window, the median over the seeds as a bar
//                with the lowest and highest as a whisker: coins earned, or
//                customers served (with boxes shipped beside them when any were)
//   PriceChart   the price of every purchase of every run against its time,
//                coloured by kind
#pragma once
#include <string>
#include <vector>

#include "balance/balance_run.h"

namespace balance_charts {

std::string MoneyChart(const std::vector<const BalanceRun*>& runs, const std::string& profile);
// `what`: "earned" or "served".
std::string WindowChart(const std::vector<const BalanceRun*>& runs, const std::string& profile, const std::string& what);
std::string PriceChart(const std::vector<BalanceRun>& runs);

// Purchases named for people: "UnlockWashingMachineBack" -> "Washing Machine Back".
std::string ReadableName(const std::string& what);

}  // namespace balance_charts

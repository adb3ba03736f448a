// The balance targets of assets/balance/targets.json, which laundry-balance
// colours its page by, held against a laundry-sim report in a test:
//
//   EXPECT_TRUE(MeetsTarget(report, "firstServedAt"));
#pragma once
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "balance/balance_targets.h"
#include "balance/run_figures.h"

namespace sim_test {

inline const BalanceTargets& Targets() {
    static const BalanceTargets targets = [] {
        BalanceTargets t;
        std::string error;
        if (!BalanceTargets::Load(std::string(LAUNDRY_TEST_SOURCE_DIR) + "/assets/balance/targets.json", t, error))
            ADD_FAILURE() << error;
        return t;
    }();
    return targets;
}

// Whether the report's figure meets the target `key`; a failure says which, its bounds and the figure.
inline ::testing::AssertionResult MeetsTarget(const nlohmann::json& report, const std::string& key) {
    const BalanceTarget* t = Targets().Find(key);
    if (!t) return ::testing::AssertionFailure() << "no target '" << key << "' in assets/balance/targets.json";
    const nlohmann::ordered_json figure = RunFigures::Of(report, *t);
    if (t->Passes(figure)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << t->label << " (" << key << ") is " << figure.dump() << ", the target "
                                         << t->Bounds() << (t->at ? " at " + std::to_string(*t->at) + " s" : "");
}

}  // namespace sim_test

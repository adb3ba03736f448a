// The first shop played by the autopilot on several seeds at once (one
// child process each): every whole 2-minute window of play serves someone,
// the first customer is served within half a minute, the shop grows by
// purchases, and the books balance. A stall fails here even when the total
// would look fine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/shop_report.h"
#include "support/sim_process.h"

using namespace sim_test;

namespace {

constexpr int kSeconds = 960;  // eight whole windows
const std::vector<int> kSeeds = {1, 2, 3, 4, 5};

class ShopLivenessTest : public SimTest {};

}  // namespace

TEST_F(ShopLivenessTest, EveryWindowServesCustomersOnEverySeed) {
    const std::vector<nlohmann::json> reports = AutopilotSeeds(kSeeds, kSeconds);
    for (size_t i = 0; i < kSeeds.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(kSeeds[i]));
        const nlohmann::json& r = reports[i];
        ASSERT_TRUE(r.is_object());
        const auto& windows = r["servedPerWindow"];
        ASSERT_EQ(windows.size(), static_cast<size_t>(kSeconds / 120));
        for (size_t w = 0; w < windows.size(); ++w)
            EXPECT_GT(windows[w].get<int>(), 0) << "nobody served in minutes " << 2 * w << " to " << 2 * w + 2;
        ASSERT_TRUE(r["firstServedAt"].is_number());
        EXPECT_LT(r["firstServedAt"].get<double>(), 30.0);
        EXPECT_GE(r["unlocksBought"].get<int>(), 4) << r["purchases"].dump();
        EXPECT_EQ(r["countsConsistent"], true);
        EXPECT_EQ(r["money"].get<long long>() - r["startMoney"].get<long long>() + ReportSpent(r),
                  r["bundlesCollected"].get<long long>() * r["cashValue"].get<long long>())
            << "every collected bundle is in the money or was spent";
    }
}

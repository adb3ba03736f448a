// Readers of a laundry-sim shop report shared by the whole-game tests.
#pragma once
#include <nlohmann/json.hpp>

namespace sim_test {

// Money paid at the stations and into unlock zones, bought or partly paid
// (a zone not yet in sight reads 0 still to pay and counts nothing).
inline long long ReportSpent(const nlohmann::json& r) {
    long long spent = 0;
    for (const auto& p : r["purchases"])
        if (p["kind"] != "unlock") spent += p["price"].get<long long>();
    for (const auto& z : r["unlockAreas"]) {
        const long long price = z["price"].get<long long>(), rest = z["rest"].get<long long>();
        spent += z["unlocked"].get<bool>() ? price : rest > 0 ? price - rest : 0;
    }
    return spent;
}

}  // namespace sim_test

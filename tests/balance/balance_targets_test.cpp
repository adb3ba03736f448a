// The balance targets: how a figure is held to its bounds, the file's
// mistakes named, and the tree's own file read as the tests and the page use it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balance/balance_targets.h"
#include "balance/run_figures.h"

namespace {

using Json = nlohmann::ordered_json;

// Wraps one target's body in a whole file under the key "x". As "x" is no figure, the body has to
// name its own in "figure".
BalanceTarget Parsed(const std::string& body) {
    BalanceTargets t;
    std::string error;
    EXPECT_TRUE(BalanceTargets::Parse("{\"targets\": {\"x\": " + body + "}}", "t.json", t, error)) << error;
    // EXPECT_TRUE does not stop the test, so a failed parse falls back to an empty target instead
    // of calling front() on an empty list.
    return t.list.empty() ? BalanceTarget{} : t.list.front();
}

TEST(BalanceTargetsTest, BoundsHoldFiguresAsWritten) {
    // "below" is strict and "min" and "max" include their ends: 90 fails the first target, while
    // 1500 and 2700 both pass the second.
    const BalanceTarget below = Parsed(R"({"figure": "firstZoneAt", "below": 90})");
    const BalanceTarget range = Parsed(R"({"figure": "levelWonAt", "min": 1500, "max": 2700})");
    const BalanceTarget never = Parsed(R"({"figure": "stalled", "equals": false})");
    const BalanceTarget none = Parsed(R"({"figure": "emptyWindows", "max": 0})");
    struct Case {
        // Points at the targets above, which must outlive the case list.
        const BalanceTarget* target;
        Json value;
        bool passes;
    };
    // A figure that is missing (null) or of the wrong type fails its target. Null also fails
    // "equals": false, so a report that lacks the figure is not taken for one that says false.
    const std::vector<Case> cases = {
        {&below, 89.9, true},   {&below, 90, false},    {&below, nullptr, false}, {&below, "89", false},
        {&range, 1500, true},   {&range, 2700, true},   {&range, 1499.9, false},  {&range, 2700.1, false},
        {&range, nullptr, false}, {&never, false, true}, {&never, true, false},    {&never, nullptr, false},
        {&none, 0, true},       {&none, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.target->Passes(c.value), c.passes) << c.target->figure << " " << c.value.dump();
    EXPECT_EQ(below.Bounds(), "< 90");
    EXPECT_EQ(range.Bounds(), "1500 – 2700");
    EXPECT_EQ(never.Bounds(), "= false");
}

TEST(BalanceTargetsTest, MistakesInTheFileAreNamed) {
    // A target without "figure" uses its key as the figure's name, which is why "x" is unknown
    // here. The last two cases are a pair: "at" is refused on firstZoneAt, which is one moment of
    // a run, and required on zonesBought, which is read at a given second.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[]", "\"targets\""},
        {R"({"targets": {"x": {"max": 1}}})", "no figure 'x'"},
        {R"({"targets": {"firstZoneAt": {"maximum": 1}}})", "unknown field 'maximum'"},
        {R"({"targets": {"firstZoneAt": {"label": "f"}}})", "no bound"},
        {R"({"targets": {"firstZoneAt": {"max": "90"}}})", "'max' is not a number"},
        {R"({"targets": {"firstZoneAt": {"max": 90, "at": 300}}})", "'at'"},
        {R"({"targets": {"z": {"figure": "zonesBought", "min": 2}}})", "needs 'at'"},
    };
    for (const auto& [text, words] : cases) {
        BalanceTargets t;
        std::string error;
        EXPECT_FALSE(BalanceTargets::Parse(text, "t.json", t, error)) << text;
        // Each message must name the file as well as the mistake in it.
        EXPECT_NE(error.find("t.json"), std::string::npos) << error;
        EXPECT_NE(error.find(words), std::string::npos) << error;
    }
    BalanceTargets t;
    std::string error;
    // A file that cannot be opened is reported by its path through the same error string.
    EXPECT_FALSE(BalanceTargets::Load("/nonexistent/targets.json", t, error));
    EXPECT_NE(error.find("/nonexistent/targets.json"), std::string::npos);
}

TEST(BalanceTargetsTest, TheTreesFileHoldsTheTargetsThePageAndTestsUse) {
    BalanceTargets t;
    std::string error;
    ASSERT_TRUE(BalanceTargets::Load(std::string(LAUNDRY_TEST_SOURCE_DIR) + "/assets/balance/targets.json", t, error))
        << error;
    // Renaming or dropping one of these keys in the file fails here; further keys may be added
    // freely.
    for (const char* key : {"firstServedAt", "firstZoneAt", "longestPurchaseWait", "levelWonAt", "emptyWindows", "stalled",
                            "servedBy5min", "zonesBy5min", "zonesBy16min"})
        EXPECT_NE(t.Find(key), nullptr) << key;
    // The parser accepts a target without a label, as the bounds test above shows, so the file's
    // labels need a check of their own.
    for (const BalanceTarget& target : t.list) EXPECT_FALSE(target.label.empty()) << target.key;
}

}  // namespace

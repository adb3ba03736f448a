// The balance page from hand-made runs: purchases matched across seeds by
// what and how many times before, names made readable, and text from the
// command line kept inside its element.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "balance/balance_charts.h"
#include "balance/balance_page.h"

namespace {

using Json = nlohmann::json;

// A run of 25 points, one every 10 s from 0 to 240. Money is t times the seed, so seed 2 holds
// twice what seed 1 holds at each point and the medians can be worked out by hand.
BalanceRun MadeRun(unsigned seed, const Json& purchases) {
    Json timeline = Json::array();
    for (int t = 0; t <= 240; t += 10)
        timeline.push_back({{"t", t}, {"money", t * seed}, {"earned", 2 * t}, {"served", t / 10}, {"shipped", 0},
                            {"zonesBought", 0}, {"levelID", 3010101}});
    // A null levelWonAt stands for a run that did not win.
    return BalanceRun{seed, "", {{"simSeconds", 240.0}, {"firstServedAt", 9.0}, {"levelWonAt", nullptr}, {"stalled", false},
                                 {"timeline", timeline}, {"purchases", purchases}}};
}

Json Buy(double at, const std::string& kind, const std::string& what) {
    return {{"at", at}, {"kind", kind}, {"what", what}, {"price", 100}};
}

// Gives the first capture group of each match, in text order, so a pattern needs a group around
// the part wanted.
std::vector<std::string> All(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    // The iterators keep a pointer to the regex, so it has to be a named object that outlives the
    // loop.
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

TEST(BalancePageTest, PurchasesAreMatchedAcrossSeedsByWhatAndHowManyTimes) {
    const std::vector<BalanceRun> runs = {
        MadeRun(1, Json::array({Buy(10, "upgrade", "player speed"), Buy(50, "upgrade", "player speed"),
                            Buy(70, "unlock", "UnlockWashingMachineBack")})),
        MadeRun(2, Json::array({Buy(20, "upgrade", "player speed"), Buy(60, "upgrade", "player speed")})),
    };
    const std::string svg = balance_charts::MoneyChart(RunsOf(runs, ""), "default");
    // The first purchases, at 10 and 20 s, have the median 15; the second ones, at 50 and 60 s,
    // have 55. Matching by name alone would mix the four into one mark.
    EXPECT_EQ(All(svg, "data-what=\"player speed\" data-at=\"([0-9.]+)\""), (std::vector<std::string>{"15", "55"}));
    EXPECT_EQ(All(svg, "data-what=\"UnlockWashingMachineBack\" data-at=\"[0-9.]+\" data-runs=\"(\\d)\""),
              std::vector<std::string>{"1"});
    EXPECT_NE(svg.find(">Washing Machine Back (1 of 2)</text>"), std::string::npos) << "a zone only some seeds bought";
    // At 0, 10, 20 and 30 s the two runs hold 0/0, 10/20, 20/40 and 30/60, so the medians start
    // 0,15,30,45; nine characters cut that after the 4.
    EXPECT_EQ(All(svg, "data-median=\"\\[([^\\]]*)\\]").front().substr(0, 9), "0,15,30,4") << "median money of 1x and 2x";
}

TEST(BalancePageTest, ReadableNames) {
    // A leading "Unlock" is dropped unless nothing would remain, a capital or a number starts a
    // new word, and an underscore becomes a space. Names already written with spaces pass
    // unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"UnlockWashingMachineBack", "Washing Machine Back"}, {"UnlockWashingMachine3", "Washing Machine 3"},
        {"UnlockPickUpCounter2", "Pick Up Counter 2"},       {"player speed", "player speed"},
        {"helper 12", "helper 12"},                          {"Unlock", "Unlock"},
        {"UnlockPartsStation_B", "Parts Station B"},
    };
    for (const auto& [what, name] : cases) EXPECT_EQ(balance_charts::ReadableName(what), name) << what;
}

TEST(BalancePageTest, CommandLineTextStaysInsideItsElements) {
    BalancePageInput in;
    // Markup is planted in three places that reach the page by different ways: a purchase's name,
    // a target's label and a --set value.
    in.runs = {MadeRun(1, Json::array({Buy(10, "unlock", "Unlock<b>Zone</b>")}))};
    in.profiles = {""};
    std::string error;
    ASSERT_TRUE(BalanceTargets::Parse(R"({"targets": {"firstZoneAt": {"label": "first <zone>", "unit": "s", "below": 90}}})",
                                      "t.json", in.targets, error));
    in.sets = {"A:B.c=</script><script>alert(1)</script>"};
    const std::string html = BalancePage(in);
    // HTML ends a script element at the first "</script>", even inside a JSON string, so the one
    // in the --set value must be written in another form.
    EXPECT_EQ(All(html, "(</script>)").size(), 1u) << "only the data's own end";
    // 18 is the length of the searched text, which puts `from` on the first character of the JSON;
    // change both together.
    const size_t from = html.find("id=\"balance-data\">") + 18, to = html.find("</script>", from);
    const std::string markup = html.substr(0, from);  // the data may hold anything but its element's end
    EXPECT_EQ(markup.find("<b>Zone"), std::string::npos);
    EXPECT_EQ(markup.find("<zone>"), std::string::npos);
    EXPECT_EQ(markup.find("<script>alert"), std::string::npos);
    EXPECT_NE(markup.find("first &lt;zone&gt;"), std::string::npos);
    // The false argument makes a parse failure return a discarded value instead of throwing, so
    // the next line can report it.
    const Json data = Json::parse(html.substr(from, to - from), nullptr, false);
    ASSERT_FALSE(data.is_discarded());
    // Whatever form the embedded text took to stay inside the element, parsing the JSON must give
    // back the original string.
    EXPECT_EQ(data["sets"][0], in.sets[0]) << "the data says it as given";
    EXPECT_EQ(data["runs"][0]["figures"]["firstZoneAt"], 10.0);
}

}  // namespace

// laundry-balance's command line: seed lists, and every bad option refused
// with a line that names it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balance/balance_options.h"

namespace {

// Each text is parsed on its own and must either give exactly the listed seeds, in order, or be
// refused whole. A single seed and a range may be mixed, and both ends of a range belong to it:
// "1,3,10-12" gives 1, 3, 10, 11, 12.
TEST(BalanceOptionsTest, SeedListsAndRanges) {
    struct Case {
        std::string text;
        std::vector<unsigned> seeds;  // empty: refused
    };
    // The edges: 4294967295 is the largest 32-bit unsigned value and one more is refused instead
    // of wrapping to 0. A repeated seed is refused even when a range hides it, as 2 in "1-3,2".
    // "0-5000" is refused for its length, since each of its numbers would fit.
    const std::vector<Case> cases = {
        {"1-8", {1, 2, 3, 4, 5, 6, 7, 8}}, {"1,3,10-12", {1, 3, 10, 11, 12}}, {"0", {0}}, {"4294967295", {4294967295u}},
        {"7-7", {7}}, {"", {}}, {"3-1", {}}, {"1,1", {}}, {"1-3,2", {}}, {"1-", {}}, {"-3", {}}, {"a", {}},
        {"1,,2", {}}, {"1,", {}}, {"+1", {}}, {"4294967296", {}}, {"0-5000", {}},
    };
    for (const Case& c : cases) {
        // No case expects 99, so a parser that writes some seeds before it meets the mistake is
        // caught below.
        std::vector<unsigned> seeds = {99};
        const bool ok = BalanceOptions::ParseSeeds(c.text, seeds);
        EXPECT_EQ(ok, !c.seeds.empty()) << "'" << c.text << "'";
        if (ok) EXPECT_EQ(seeds, c.seeds) << "'" << c.text << "'";
        else EXPECT_EQ(seeds, std::vector<unsigned>{99}) << "a refused list leaves the seeds alone: '" << c.text << "'";
    }
}

TEST(BalanceOptionsTest, AFullCommandLine) {
    BalanceOptions o;
    std::string error;
    ASSERT_TRUE(BalanceOptions::Parse({"--seeds", "2-4", "--seconds", "600.5", "--out", "r.html", "--profiles",
                                       "careful,slow", "--set", "Staff:WorkerManager.workerCount=2", "--set", "A:B.c=1",
                                       "--jobs", "3", "--reports", "dir", "--sim", "/x/sim", "--targets", "t.json"},
                                      o, error))
        << error;
    EXPECT_EQ(o.seeds, (std::vector<unsigned>{2, 3, 4}));
    EXPECT_DOUBLE_EQ(o.seconds, 600.5);
    EXPECT_EQ(o.out, "r.html");
    EXPECT_EQ(o.profiles, (std::vector<std::string>{"careful", "slow"}));
    // A repeated --set adds to the list in the order given, while --profiles takes one
    // comma-separated value.
    EXPECT_EQ(o.sets, (std::vector<std::string>{"Staff:WorkerManager.workerCount=2", "A:B.c=1"}));
    EXPECT_EQ(o.jobs, 3);
    EXPECT_EQ(o.reportsDir, "dir");
    EXPECT_EQ(o.sim, "/x/sim");
    EXPECT_EQ(o.targets, "t.json");

    // The same object is parsed again on purpose: an empty command line must bring back the
    // defaults, not keep the two profiles and three jobs of the call above.
    ASSERT_TRUE(BalanceOptions::Parse({}, o, error));
    EXPECT_EQ(o.seeds.size(), 8u) << "seeds 1-8 by default";
    EXPECT_DOUBLE_EQ(o.seconds, 2700);
    EXPECT_TRUE(o.profiles.empty());
    EXPECT_EQ(o.jobs, 0) << "the machine's cores";
}

TEST(BalanceOptionsTest, BadCommandLinesSayWhichOption) {
    // The last case has options that are each well formed; 600 seeds times 2 profiles make 1200
    // runs, so the message speaks of runs and not of one option.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--speed"}, "--speed"},
        {{"--seeds"}, "--seeds"},
        {{"--seeds", "8-1"}, "--seeds"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "-5"}, "--seconds"},
        {{"--seconds", "1e9"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--jobs", "0"}, "--jobs"},
        {{"--jobs", "999"}, "--jobs"},
        {{"--profiles", "careful,,slow"}, "--profiles"},
        {{"--profiles", "careful,careful"}, "--profiles"},
        {{"--profiles", "Bad Name"}, "--profiles"},
        {{"--set", "no-equals-sign"}, "--set"},
        {{"--out", ""}, "--out"},
        {{"--seeds", "1-600", "--profiles", "a,b"}, "1000 runs"},
    };
    for (const auto& [args, word] : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the search.
        BalanceOptions o;
        std::string error;
        EXPECT_FALSE(BalanceOptions::Parse(args, o, error)) << args.front();
        EXPECT_NE(error.find(word), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

}  // namespace

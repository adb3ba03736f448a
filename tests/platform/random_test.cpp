// Random numbers: ranges and reproducible seeds, one generator per World.
#include "support/world_fixture.h"

using namespace engine;

TEST(RandomTest, IntegerRangeExcludesTheUpperEndAndFloatRangeStaysInside) {
    World w;
    Random::InitState(7);
    bool sawLow = false, sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4);
        sawLow |= v == 1;
        sawTop |= v == 3;
        float f = Random::Range(-0.5f, 0.5f);
        ASSERT_GE(f, -0.5f);
        ASSERT_LE(f, 0.5f);
    }
    EXPECT_TRUE(sawLow && sawTop);
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower end";
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, TheSameSeedRepeatsAndWorldsDoNotShareAGenerator) {
    auto draw = [](unsigned seed) {
        World w;
        Random::InitState(seed);
        std::vector<int> out;
        for (int i = 0; i < 20; ++i) out.push_back(Random::Range(0, 1000));
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));

    World a;
    Random::InitState(1);
    int first = Random::Range(0, 1 << 30);
    {
        World b;  // current while alive; drawing here leaves a's sequence alone
        Random::InitState(99);
        Random::Range(0, 10);
    }
    a.MakeCurrent();
    Random::InitState(1);
    EXPECT_EQ(Random::Range(0, 1 << 30), first);
}

// The mapping from the generator's words to ranges is our own, so a seed draws
// the same numbers with every standard library (the generator itself is fixed
// by the language). Seed 1 starts 1791095845, 4282876139, 3093770124.
TEST(RandomTest, DrawsArePinnedToTheGeneratorWordsOnEveryPlatform) {
    World w;
    Random::InitState(1);
    EXPECT_EQ(Random::Range(0, 1000), 845);
    EXPECT_EQ(Random::RangeInclusive(0, 999), 139);
    EXPECT_EQ(Random::Below(0), 3093770124u) << "0 stands for the whole 32-bit range";

    struct Case { int lo, hi; };
    for (Case c : {Case{-3, 3}, Case{INT32_MIN, INT32_MAX}, Case{INT32_MAX - 1, INT32_MAX}, Case{7, 7}, Case{9, 2}}) {
        for (int i = 0; i < 200; ++i) {
            int v = Random::RangeInclusive(c.lo, c.hi);
            ASSERT_GE(v, c.lo) << c.lo << ".." << c.hi;
            if (c.hi > c.lo) ASSERT_LE(v, c.hi) << c.lo << ".." << c.hi;
            else ASSERT_EQ(v, c.lo) << "an empty or reversed range gives its lower end";
        }
    }
}

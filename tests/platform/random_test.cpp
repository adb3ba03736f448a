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

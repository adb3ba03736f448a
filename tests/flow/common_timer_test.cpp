/*
 * Drives a countdown timer by hand with chosen frame lengths and compares what its callbacks
 * recorded. The test feeds time through Update or OnGameRunInForeground, the timer calls back with
 * whole seconds, and the lambdas store them in locals captured by reference, so those locals are
 * declared before the timer. No engine loop or clock is involved, which makes the tick numbers
 * exact.
 */
#include "flow/common_timer.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(CommonTimer, ThreeSecondsTicksThreeTwoOneAndFinishesAtThree) {
    std::vector<int> ticks;
    int finished = 0;
    CommonTimer t(3.0f, [&](int s) { ticks.push_back(s); }, true, [&] { ++finished; }, nullptr);
    EXPECT_EQ(ticks, std::vector<int>{3}) << "tick at once with the duration";
    ticks.clear();
    int frames = 0;
    while (!t.IsFinished() && frames < 100) {
        t.Update(0.25f);
        ++frames;
    }
    // Ticks fall on frames 4, 8 and 12. Before those frames are subtracted, 2.25, 1.25 and 0.25 s
    // remain, which round up to 3, 2 and 1.
    EXPECT_EQ(ticks, (std::vector<int>{3, 2, 1})) << "remaining time rounded up, read before the frame is subtracted";
    EXPECT_EQ(frames, 12) << "finishes in the frame that reaches 3 s";
    EXPECT_EQ(finished, 1);
    t.Update(1.0f);
    EXPECT_EQ(finished, 1) << "a finished timer does nothing more";
    EXPECT_EQ(ticks.size(), 3u);
}

TEST(CommonTimer, LongFrameGivesSeveralTicksWithTheSameNumber) {
    std::vector<int> ticks;
    CommonTimer t(10.0f, [&](int s) { ticks.push_back(s); }, false, nullptr, nullptr);
    t.Update(2.5f);
    // 2.5 s crosses two one-second intervals, and both ticks read the 10 s that stood before the
    // frame. The leftover 0.5 s stays in SecondsTime towards the next tick.
    EXPECT_EQ(ticks, (std::vector<int>{10, 10}));
    EXPECT_FLOAT_EQ(t.SecondsTime(), 0.5f);
    EXPECT_FLOAT_EQ(t.RemainTime(), 7.5f);
}

TEST(CommonTimer, TickAtOnceRoundsDown) {
    std::vector<int> ticks;
    CommonTimer t(2.9f, [&](int s) { ticks.push_back(s); }, true, nullptr, nullptr);
    CommonTimer silent(2.9f, [&](int s) { ticks.push_back(s); }, false, nullptr, nullptr);
    EXPECT_EQ(ticks, std::vector<int>{2});
}

TEST(CommonTimer, StopNeverCallsFinish) {
    int finished = 0, ticks = 0;
    CommonTimer t(1.0f, [&](int) { ++ticks; }, false, [&] { ++finished; }, nullptr);
    t.Stop();
    t.Update(5.0f);
    EXPECT_TRUE(t.IsFinished());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(ticks, 0);
}

TEST(CommonTimer, BackgroundTimeIsCreditedAtMostOneTick) {
    std::vector<int> ticks, away;
    int finished = 0;
    CommonTimer t(10.0f, [&](int s) { ticks.push_back(s); }, false, [&] { ++finished; }, [&](int s) { away.push_back(s); });
    t.Update(0.5f);
    t.OnGameRunInForeground(60.7f);
    EXPECT_EQ(away, std::vector<int>{60});
    EXPECT_FLOAT_EQ(t.RemainTime(), 0.0f);
    // 0.5 + 60.7 s would be worth 61 ticks. The cap leaves just one due, and the next Update
    // delivers it with 0 remaining and then finishes.
    EXPECT_FLOAT_EQ(t.SecondsTime(), 1.0f) << "capped at one interval";
    EXPECT_FALSE(t.IsFinished());
    t.Update(0.1f);
    EXPECT_EQ(ticks, std::vector<int>{0});
    EXPECT_TRUE(t.IsFinished());
    EXPECT_EQ(finished, 1);
}

TEST(CommonTimer, EndlessTimerReportsTheIntLimitNotAnOverflow) {
    std::vector<int> ticks;
    CommonTimer t([&](int s) { ticks.push_back(s); }, true, nullptr);
    for (int i = 0; i < 3; ++i) t.Update(1.0f);
    EXPECT_FALSE(t.IsFinished());
    // One tick comes from the constructor and three from the updates.
    EXPECT_EQ(ticks, (std::vector<int>{INT_MAX, INT_MAX, INT_MAX, INT_MAX}));
}

TEST(CommonTimer, DefaultTimerFinishesAtItsFirstUpdate) {
    CommonTimer t;
    EXPECT_FLOAT_EQ(t.Interval(), 1.0f);
    t.Update(0.01f);
    EXPECT_TRUE(t.IsFinished());
}

TEST(CommonTimer, IntConversionsClamp) {
    EXPECT_EQ(CommonTimer::CeilToInt(2.01f), 3);
    EXPECT_EQ(CommonTimer::CeilToInt(-0.5f), 0);
    EXPECT_EQ(CommonTimer::FloorToInt(-0.5f), -1);
    EXPECT_EQ(CommonTimer::FloorToInt(-1e30f), INT_MIN);
    EXPECT_EQ(CommonTimer::FloorToInt(__builtin_nanf("")), 0);
}

}  // namespace

/*
 * Checks a manager that advances a list of countdown timers once per world frame, credits them
 * with real time spent in the background, and supplies a wall-clock stamp and duration texts. The
 * timer tests add shared timers, step the world by fixed frame times and compare the values their
 * callbacks record. Pause and focus events are sent by hand, with the real-time clock moved
 * between them to stand for time away. The date and text tests need no world and call static
 * functions directly.
 */
#include "flow/common_time_mgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <stdexcept>

#include "support/world_fixture.h"

namespace {

using engine::World;

class CommonTimeMgrTest : public test_support::WorldTest {
protected:
    CommonTimeMgrTest() {
        // The quitting flag is static and outlives a single test, so it is cleared before the
        // manager is fetched.
        engine::Application::SetQuitting(false);
        mgr = CommonTimeMgr::Instance();
    }
    CommonTimeMgr* mgr = nullptr;
};

TEST_F(CommonTimeMgrTest, DrivesTimersWithTheFrameTimeAndDropsFinishedOnes) {
    std::vector<int> ticks;
    int finished = 0;
    // The true flag asks for an extra tick at the start, which gives the first 3. After that there
    // is one tick per gathered second: 3, 2, 1.
    auto t = std::make_shared<CommonTimer>(3.0f, [&](int s) { ticks.push_back(s); }, true, [&] { ++finished; }, nullptr);
    mgr->AddTimer(t);
    mgr->AddTimer(t);
    EXPECT_EQ(mgr->Timers().size(), 1u) << "a timer already in the list is not added twice";
    int frames = 0;
    while (finished == 0 && frames < 100) {
        Step(1, 0.25f);
        ++frames;
    }
    EXPECT_EQ(ticks, (std::vector<int>{3, 3, 2, 1}));
    // Three seconds at 0.25 per frame.
    EXPECT_EQ(frames, 12);
    EXPECT_TRUE(mgr->Timers().empty());
}

TEST_F(CommonTimeMgrTest, FollowsTheTimeScale) {
    auto t = std::make_shared<CommonTimer>(1.0f, nullptr, false, nullptr, nullptr);
    mgr->AddTimer(t);
    engine::Time::setTimeScale(0);
    // Ten frames run at scale 0, and the timer must not lose any time.
    Step(10, 0.25f);
    EXPECT_FLOAT_EQ(t->RemainTime(), 1.0f);
    engine::Time::setTimeScale(1);
}

TEST_F(CommonTimeMgrTest, StoppedTimerNeverFinishesAndLeavesAfterTheFrame) {
    int finished = 0;
    auto t = std::make_shared<CommonTimer>(1.0f, nullptr, false, [&] { ++finished; }, nullptr);
    mgr->AddTimer(t);
    Step();
    t->Stop();
    // Stop only marks the timer; the list drops it during a later pass, not inside the call.
    EXPECT_EQ(mgr->Timers().size(), 1u);
    Step(120);
    EXPECT_TRUE(mgr->Timers().empty());
    EXPECT_EQ(finished, 0);
}

TEST_F(CommonTimeMgrTest, TimersAddedByACallbackRunInTheSamePass) {
    std::vector<std::string> order;
    auto second = std::make_shared<CommonTimer>(5.0f, [&](int) { order.push_back("second"); }, false, nullptr, nullptr);
    auto first = std::make_shared<CommonTimer>(5.0f, [&](int) {
        order.push_back("first");
        mgr->AddTimer(second);
    }, false, nullptr, nullptr);
    mgr->AddTimer(first);
    Step(1, 0.25f);
    Step(1, 0.25f);
    // Three frames gather 0.75 seconds, still short of the first tick.
    Step(1, 0.25f);
    ASSERT_TRUE(order.empty());
    // second enters during the pass with 0 s gathered, so it ticks a frame later.
    Step(1, 0.25f);
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    EXPECT_EQ(mgr->Timers().size(), 2u);
    // One frame of 0.25 is already off its 5 seconds, although it joined the list while that pass
    // was under way.
    EXPECT_FLOAT_EQ(second->RemainTime(), 4.75f) << "updated in the pass it was added in";
    mgr->RemoveTimer(first);
    mgr->RemoveTimer(second);
    EXPECT_TRUE(mgr->Timers().empty());
}

TEST_F(CommonTimeMgrTest, ThrowingCallbackIsLoggedAndOthersRun) {
    test_support::LogCapture log;
    int otherTicks = 0;
    auto bad = std::make_shared<CommonTimer>(5.0f, [](int) { throw std::runtime_error("tick broke"); }, false, nullptr, nullptr);
    auto good = std::make_shared<CommonTimer>(5.0f, [&](int) { ++otherTicks; }, false, nullptr, nullptr);
    // The failing timer goes in first, so an exception that escaped its callback would keep the
    // second from ticking.
    mgr->AddTimer(bad);
    mgr->AddTimer(good);
    Step(4, 0.25f);
    EXPECT_EQ(otherTicks, 1);
    EXPECT_TRUE(log.Contains("tick broke"));
}

TEST_F(CommonTimeMgrTest, TenSecondTimerPausedSixtySeconds) {
    std::vector<int> ticks, away;
    int finished = 0;
    auto t = std::make_shared<CommonTimer>(10.0f, [&](int s) { ticks.push_back(s); }, false, [&] { ++finished; },
                                           [&](int s) { away.push_back(s); });
    mgr->AddTimer(t);
    Step(1, 0.25f);
    World::Current()->SendApplicationPause(true);
    EXPECT_TRUE(mgr->IsGamePause());
    // Real time is moved by hand while the frame clock stands still, as it would with the game in
    // the background.
    world.time().realtimeSinceStartup += 60.0;  // no frames run in the background
    World::Current()->SendApplicationFocus(true);
    EXPECT_FALSE(mgr->IsGamePause());
    EXPECT_EQ(away, std::vector<int>{60});
    // Regaining focus reports the 60 seconds through the away callback but does not tick or finish
    // the timer itself; that waits for the next update.
    EXPECT_TRUE(ticks.empty());
    Step(1, 0.25f);
    // 10 less 0.25 less 60 is far below zero, yet the tick reports 0, and the skipped seconds do
    // not each get a tick.
    EXPECT_EQ(ticks, std::vector<int>{0}) << "one more tick";
    EXPECT_EQ(finished, 1) << "and done at the next update";
    EXPECT_TRUE(mgr->Timers().empty());
}

// In the game window the world runs no frames while minimised; the time away
// still counts because real time follows the host's clock, not the frame sum.
TEST_F(CommonTimeMgrTest, TimeAwayWithoutFramesIsCreditedFromTheRealClock) {
    double wall = 5.0;
    world.SetRealtimeClock([&wall] { return wall; });
    std::vector<int> away;
    auto t = std::make_shared<CommonTimer>(100.0f, nullptr, false, nullptr, [&](int s) { away.push_back(s); });
    mgr->AddTimer(t);
    wall += 0.25;
    Step(1, 0.25f);
    World::Current()->SendApplicationPause(true);
    wall += 90.0;  // minimised: no Step at all
    // Both the end of the pause and the focus event arrive here, and the 90 seconds must be
    // credited once only.
    World::Current()->SendApplicationPause(false);
    World::Current()->SendApplicationFocus(true);
    EXPECT_EQ(away, std::vector<int>{90});
    // 5 at the start, 0.25 for the frame and 90 away.
    EXPECT_DOUBLE_EQ(world.time().realtimeSinceStartup, 95.25);
}

TEST_F(CommonTimeMgrTest, FocusWithoutPauseCreditsNothing) {
    std::vector<int> away;
    auto t = std::make_shared<CommonTimer>(10.0f, nullptr, false, nullptr, [&](int s) { away.push_back(s); });
    mgr->AddTimer(t);
    world.time().realtimeSinceStartup += 30.0;
    // Focus without a pause before it has no starting time to count from, so the 30 seconds are
    // not credited.
    World::Current()->SendApplicationFocus(true);
    World::Current()->SendApplicationPause(true);
    // Losing focus does not end the pause, so the manager still reports one below.
    World::Current()->SendApplicationFocus(false);
    EXPECT_TRUE(away.empty());
    EXPECT_TRUE(mgr->IsGamePause());
}

// Reads the local calendar fields as if they were UTC, so the result is the usual stamp shifted by
// the zone's offset. In a zone eight hours ahead, 1000 becomes 29800.
long long LocalWallStampNow() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<long long>(timegm(&local));
}

TEST_F(CommonTimeMgrTest, GetTimeStampBeforeAndAfterInit) {
    // Readings on both sides of the call bracket it, so a second that turns over in between does
    // not fail the test.
    long long before = LocalWallStampNow();
    long long got = mgr->GetTimeStamp();
    long long after = LocalWallStampNow();
    EXPECT_GE(got, before);
    EXPECT_LE(got, after) << "before Init: the local clock's wall time";

    mgr->Init(1000);
    // 1000 plus 28800, eight hours in seconds.
    EXPECT_EQ(mgr->GetTimeStamp(), 29800);
    Step(1, 0.5f);
    // Half a second has passed, but stamps hold whole seconds.
    EXPECT_EQ(mgr->GetTimeStamp(), 29800);
    Step(1, 0.5f);
    EXPECT_EQ(mgr->GetTimeStamp(), 29801) << "one real second later";
    ASSERT_TRUE(mgr->CurDateTime().has_value());
    EXPECT_EQ(CommonTimeMgr::GetTimeStamp(*mgr->CurDateTime()), 29801);

    mgr->Init(5000);
    EXPECT_EQ(mgr->GetTimeStamp(), 29801) << "only the first Init counts";
}

TEST_F(CommonTimeMgrTest, StampsAreSixtyFourBit) {
    // The largest signed 32-bit value; adding the eight hours would overflow a 32-bit stamp.
    mgr->Init(2147483647LL);
    EXPECT_EQ(mgr->GetTimeStamp(), 2147483647LL + 28800);
}

TEST(CommonTimeMgrDates, StampAndDateTimeRoundTrip) {
    using namespace std::chrono;
    // One day plus 1:01:01 after the epoch, which falls on 2 January 1970.
    auto dt = CommonTimeMgr::GetDateTime(86400 + 3661);
    auto day = floor<days>(dt);
    year_month_day ymd{local_days{day.time_since_epoch()}};
    EXPECT_EQ(ymd, year{1970} / January / 2);
    EXPECT_EQ(CommonTimeMgr::GetTimeStamp(dt), 86400 + 3661);
    EXPECT_EQ(CommonTimeMgr::GetTimeStamp(dt + milliseconds(999)), 86400 + 3661) << "truncated";
    // -5 plus half a second is -4.5, which gives -4; rounding down would give -5.
    EXPECT_EQ(CommonTimeMgr::GetTimeStamp(CommonTimeMgr::GetDateTime(-5) + milliseconds(500)), -4)
        << "truncated towards zero";
}

TEST(CommonTimeMgrTexts, DurationTexts) {
    struct Case {
        std::string got, want;
    };
    // Negative durations read as zero, and hours run past 24 instead of turning into days. The
    // short form leaves out leading zero units unless a flag forces them: the second argument
    // keeps minutes, the third keeps hours and minutes. Hundredths are cut, not rounded, so 3.456
    // gives 03.45. The Chinese form skips zero units but still writes zero seconds for an empty
    // duration.
    const Case cases[] = {
        {CommonTimeMgr::TimeToString(0), "00:00:00"},
        {CommonTimeMgr::TimeToString(-5), "00:00:00"},
        {CommonTimeMgr::TimeToString(3661), "01:01:01"},
        {CommonTimeMgr::TimeToString(90000), "25:00:00"},
        {CommonTimeMgr::TimeToString(360000), "100:00:00"},
        {CommonTimeMgr::TimeToShortString(59), "59"},
        {CommonTimeMgr::TimeToShortString(5), "05"},
        {CommonTimeMgr::TimeToShortString(61), "01:01"},
        {CommonTimeMgr::TimeToShortString(5, true, false), "00:05"},
        {CommonTimeMgr::TimeToShortString(5, false, true), "00:00:05"},
        {CommonTimeMgr::TimeToShortString(3600), "01:00:00"},
        {CommonTimeMgr::TimeToShortString(3599), "59:59"},
        {CommonTimeMgr::MillSecondTimeToShortString(3.456f), "03.45"},
        {CommonTimeMgr::MillSecondTimeToShortString(0.0f), "00.00"},
        {CommonTimeMgr::MillSecondTimeToShortString(125.5f), "125.50"},
        {CommonTimeMgr::TimeToString_Chinese(0), "0秒"},
        {CommonTimeMgr::TimeToString_Chinese(3600), "1时"},
        {CommonTimeMgr::TimeToString_Chinese(3605), "1时5秒"},
        {CommonTimeMgr::TimeToString_Chinese(61), "1分1秒"},
        {CommonTimeMgr::TimeToString_Chinese(7322), "2时2分2秒"},
        {CommonTimeMgr::TimeToString_Chinese(120), "2分"},
        {CommonTimeMgr::TimeToString_Chinese(90000), "25时"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace

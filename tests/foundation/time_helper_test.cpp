/*
 * Checks the helper's stamps, day arithmetic and duration texts with plain tests, and its integer
 * stamp inside a World, because that one reads CommonTimeMgr or, while the application is
 * quitting, the system's clock.
 */
#include "foundation/time_helper.h"

#include <gtest/gtest.h>

#include <chrono>

#include "flow/common_time_mgr.h"  // the running clock it reads, installed by the clock service
#include "support/world_fixture.h"

namespace {

using KX::TimeHelper;

TEST(TimeHelper, MillisecondStampIsNowInUtc) {
    using namespace std::chrono;
    long long before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    long long got = std::stoll(TimeHelper::GetTimeStamp());
    long long after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Readings on both sides bracket the stamp, so the test needs no fixed time.
    EXPECT_GE(got, before);
    EXPECT_LE(got, after + 1);
}

TEST(TimeHelper, ConvertTimeStrUsesTotalHours) {
    EXPECT_EQ(TimeHelper::ConvertTimeStr(0), "00:00:00");
    EXPECT_EQ(TimeHelper::ConvertTimeStr(3661), "01:01:01");
    // Hours don't roll over into days: 172805 seconds are 48 hours and 5 seconds.
    EXPECT_EQ(TimeHelper::ConvertTimeStr(2 * 86400 + 5), "48:00:05");
}

TEST(TimeHelper, DateTimeInDayIsMidnight) {
    auto day = TimeHelper::GetDateTimeInDay(86400 * 3 + 45296);  // 4 Jan 1970, 12:34:56
    EXPECT_EQ(TimeHelper::GetTimeStamp(day), 86400 * 3);
    EXPECT_EQ(TimeHelper::GetTimeStamp(TimeHelper::GetDateTime(45296)), 45296);
}

TEST(TimeHelper, ForwardsTheDurationTexts) {
    EXPECT_EQ(TimeHelper::TimeToString(3661), "01:01:01");
    EXPECT_EQ(TimeHelper::TimeToShortString(5), "05");
    EXPECT_EQ(TimeHelper::TimeToShortString(5, true, false), "00:05");
    // Hundredths are cut off, not rounded: 3.456 gives 45, not 46.
    EXPECT_EQ(TimeHelper::MillSecondTimeToShortString(3.456f), "03.45");
    EXPECT_EQ(TimeHelper::TimeToString_Chinese(3605), "1时5秒");
}

class TimeHelperClock : public test_support::WorldTest {};

TEST_F(TimeHelperClock, StampIntForwardsToTheRunningClock) {
    engine::Application::SetQuitting(false);
    CommonTimeMgr::Instance()->Init(1000);
    // The result is 28800 seconds, or eight hours, ahead of the 1000 given to Init.
    EXPECT_EQ(TimeHelper::GetTimeStampInt(), 29800);
}

TEST_F(TimeHelperClock, StampIntFallsBackToTheLocalClockAtShutdown) {
    engine::Application::SetQuitting(true);
    long long got = TimeHelper::GetTimeStampInt();
    // Put back at once, so that later code doesn't run as if quitting.
    engine::Application::SetQuitting(false);
    EXPECT_GT(got, 1600000000LL);
}

}  // namespace

/*
 * Converts between second counts, zone-free date-times and duration texts. A date-time is held as
 * the time elapsed since 1970-01-01 00:00 on the local wall clock, so the stamp taken from Now()
 * includes the zone offset, while the millisecond text of GetTimeStamp() counts from UTC. The only
 * shared state is the installed clock pointer, which GetTimeStampInt consults at each call before
 * falling back to Now().
 */
#include "foundation/time_helper.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>

#include "foundation/composite_format.h"

namespace KX {

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::seconds;

// A function-local static is ready at first use, so a clock can be installed even during static
// initialisation.
TimeHelper::RunningClock& Clock() {
    static TimeHelper::RunningClock clock = nullptr;
    return clock;
}

// Truncated towards zero, clamped to int (NaN gives 0).
int TruncToInt(float v) {
    // The range checks come before the cast because converting an out-of-range floating value to
    // int is undefined.
    const double d = std::trunc(static_cast<double>(v));
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

}  // namespace

std::string TimeHelper::GetTimeStamp() {
    auto micros = duration_cast<microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    long long ms = static_cast<long long>(std::llround(static_cast<double>(micros) / 1000.0));
    return std::to_string(ms);
}

std::string TimeHelper::ConvertTimeStr(long long seconds) {
    return Format("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

void TimeHelper::SetRunningClock(RunningClock clock) { Clock() = clock; }

long long TimeHelper::GetTimeStampInt() {
    long long stamp = 0;
    // A clock that returns false counts as absent, and whatever it wrote to stamp is dropped.
    if (RunningClock clock = Clock(); clock && clock(stamp)) return stamp;
    return GetTimeStamp(Now());
}

long long TimeHelper::GetTimeStamp(DateTime dateTime) {
    return duration_cast<seconds>(dateTime.time_since_epoch()).count();
}

TimeHelper::DateTime TimeHelper::GetDateTime(long long timeStamp) { return DateTime{} + seconds(timeStamp); }

TimeHelper::DateTime TimeHelper::Now() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // timegm reads the local fields as if they were UTC, which keeps the offset: at UTC+8, stamp 0
    // becomes 28800.
    long long wallSeconds = static_cast<long long>(timegm(&local));
    auto sub = duration_cast<microseconds>(now.time_since_epoch()) - duration_cast<microseconds>(seconds(t));
    return DateTime{} + seconds(wallSeconds) + sub;
}

TimeHelper::DateTime TimeHelper::GetDateTimeInDay(long long timeStamp) {
    // floor goes to the earlier midnight even before 1970: stamp -1 gives 1969-12-31, where
    // truncation would give 1970-01-01.
    return std::chrono::floor<std::chrono::days>(GetDateTime(timeStamp));
}

std::string TimeHelper::TimeToString(long long s) {
    if (s <= 0) return "00:00:00";
    return Format("{0:d2}:{1:d2}:{2:d2}", s / 3600, s % 3600 / 60, s % 60);
}

std::string TimeHelper::TimeToShortString(long long s, bool showMinutes, bool showHours) {
    if (s >= 3600 || showHours) return Format("{0:d2}:{1:d2}:{2:d2}", s / 3600, s % 3600 / 60, s % 60);
    if (s % 3600 >= 60 || showMinutes) return Format("{0:d2}:{1:d2}", s % 3600 / 60, s % 60);
    return Format("{0:d2}", s % 60);
}

std::string TimeHelper::MillSecondTimeToShortString(float t) {
    int whole = TruncToInt(t);
    // For 12.5 the whole part is 12 and the remaining 0.5 gives 50, so the text is "12.50".
    float fraction = t - static_cast<float>(whole);
    int hundredths = TruncToInt(fraction * 100.0f);
    return Format("{0:d2}.{1:d2}", whole, hundredths);
}

std::string TimeHelper::TimeToString_Chinese(long long s) {
    if (s <= 0) return "0秒";
    std::string out;
    if (s >= 3600) out += Format("{0}时", s / 3600);
    if (s % 3600 >= 60) out += Format("{0}分", s % 3600 / 60);
    if (s % 60 > 0) out += Format("{0}秒", s % 60);
    return out;
}

}  // namespace KX

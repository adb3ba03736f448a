// Time stamps, dates and duration texts. The running clock belongs to the
// game's clock service (CommonTimeMgr, in flow), which installs itself here
// when it loads; without it (or at shutdown) the stamp comes from the local
// clock. The date and text functions are the ones CommonTimeMgr offers too.
#pragma once
#include <chrono>
#include <string>

namespace KX {

class TimeHelper {
public:
    // A wall-clock date and time without a zone.
    using DateTime = std::chrono::local_time<std::chrono::microseconds>;
    // The running stamp in whole seconds, or nothing when the clock service is gone.
    using RunningClock = bool (*)(long long& stamp);

    // Milliseconds since 1970-01-01 00:00 UTC, rounded, as decimal text.
    static std::string GetTimeStamp();
    // "hh:mm:ss" with total hours (days x 24 + hours).
    static std::string ConvertTimeStr(long long seconds);

    // The running clock's stamp, else the local clock's.
    static long long GetTimeStampInt();
    static void SetRunningClock(RunningClock clock);

    // Whole seconds from 1970-01-01 00:00 to the date-time, truncated.
    static long long GetTimeStamp(DateTime dateTime);
    static DateTime GetDateTime(long long timeStamp);
    // The local clock's current date-time.
    static DateTime Now();
    // The date of GetDateTime(stamp) at 00:00.
    static DateTime GetDateTimeInDay(long long timeStamp);

    // "hh:mm:ss" with hours not limited to 24; "00:00:00" for 0 or less.
    static std::string TimeToString(long long seconds);
    // "hh:mm:ss" from an hour on or with showHours; else "mm:ss" from a minute
    // on or with showMinutes; else "ss".
    static std::string TimeToShortString(long long seconds, bool showMinutes = false, bool showHours = false);
    // "ss.hh": whole seconds and hundredths, both truncated.
    static std::string MillSecondTimeToShortString(float seconds);
    // "1时5秒": hours, minutes, seconds parts that are present; "0秒" for 0 or less.
    static std::string TimeToString_Chinese(long long seconds);
};

}  // namespace KX

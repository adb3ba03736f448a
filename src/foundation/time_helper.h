// Time stamps and duration texts. Most operations forward to CommonTimeMgr;
// the stamp of the running clock falls back to the local clock when the
// manager is gone (at shutdown).
#pragma once
#include <string>

#include "flow/common_time_mgr.h"

namespace KX {

class TimeHelper {
public:
    using DateTime = CommonTimeMgr::DateTime;

    // Milliseconds since 1970-01-01 00:00 UTC, rounded, as decimal text.
    static std::string GetTimeStamp();
    // "hh:mm:ss" with total hours (days x 24 + hours).
    static std::string ConvertTimeStr(long long seconds);

    static long long GetTimeStampInt();
    static long long GetTimeStamp(DateTime dateTime) { return CommonTimeMgr::GetTimeStamp(dateTime); }
    static DateTime GetDateTime(long long timeStamp) { return CommonTimeMgr::GetDateTime(timeStamp); }
    // The date of GetDateTime(stamp) at 00:00.
    static DateTime GetDateTimeInDay(long long timeStamp);
    static std::string TimeToString(long long seconds) { return CommonTimeMgr::TimeToString(seconds); }
    static std::string TimeToShortString(long long seconds) { return CommonTimeMgr::TimeToShortString(seconds); }
    static std::string TimeToShortString(long long seconds, bool showMinutes, bool showHours) {
        return CommonTimeMgr::TimeToShortString(seconds, showMinutes, showHours);
    }
    static std::string MillSecondTimeToShortString(float seconds) {
        return CommonTimeMgr::MillSecondTimeToShortString(seconds);
    }
    static std::string TimeToString_Chinese(long long seconds) { return CommonTimeMgr::TimeToString_Chinese(seconds); }
};

}  // namespace KX

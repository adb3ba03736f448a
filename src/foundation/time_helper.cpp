/*
 * Produces clock stamps and duration texts, using the time manager's clock where one can be had.
 */
#include "foundation/time_helper.h"

#include <chrono>
#include <cmath>

#include "foundation/composite_format.h"
#include "platform/world.h"

namespace KX {

std::string TimeHelper::GetTimeStamp() {
    using namespace std::chrono;
    auto micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Rounds to the nearest millisecond: 1500 microseconds become 2, not 1.
    long long ms = static_cast<long long>(std::llround(static_cast<double>(micros) / 1000.0));
    return std::to_string(ms);
}

std::string TimeHelper::ConvertTimeStr(long long seconds) {
    // 3725 seconds give 01:02:05, and 90000 give 25:00:00 because hours don't wrap at a day.
    return Format("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

long long TimeHelper::GetTimeStampInt() {
    // The World is tested first, so the manager is not asked for without one.
    CommonTimeMgr* mgr = engine::World::Current() ? CommonTimeMgr::Instance() : nullptr;
    return mgr ? mgr->GetTimeStamp() : CommonTimeMgr::GetTimeStamp(CommonTimeMgr::Now());
}

TimeHelper::DateTime TimeHelper::GetDateTimeInDay(long long timeStamp) {
    return std::chrono::floor<std::chrono::days>(GetDateTime(timeStamp));
}

}  // namespace KX

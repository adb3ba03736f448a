// CommonTimeMgr: the clock service. Drives the CommonTimers every frame with
// the game's frame time, credits them with the time the application spent in
// the background (pause until the next focus), keeps a running wall-clock
// stamp anchored by Init, and formats durations as text.
//
// Stamps are seconds since 1970-01-01 00:00 of a zone-less wall clock: the
// stamp given to Init is shifted by eight hours, and before Init the local
// clock's wall time is used. They are 64-bit, so they do not overflow in 2038.
//
// Timers are shared: the caller keeps its shared_ptr to Stop it; the manager
// holds one while it runs. An exception from a timer's callback is logged and
// the other timers go on. Main thread only.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/common_timer.h"
#include "foundation/component_singleton.h"
#include "foundation/time_helper.h"

class CommonTimeMgr : public ComponentSingleton<CommonTimeMgr> {
    ENGINE_COMPONENT(CommonTimeMgr)

public:
    // A wall-clock date and time without a zone.
    using DateTime = KX::TimeHelper::DateTime;
    static constexpr long long kInitOffsetSeconds = 28800;
    static constexpr const char* zeroSeconds1 = "00:00:00";
    static constexpr const char* zeroSecondsChinese = "0秒";

    // Anchors the running stamp at stamp + 8 h; only the first call counts.
    void Init(long long timeStamp);
    void AddTimer(const std::shared_ptr<CommonTimer>& timer);
    void RemoveTimer(const std::shared_ptr<CommonTimer>& timer);
    // Advances the running stamp by the whole real seconds since Init.
    void UpdateDateTime();

    // The running stamp, or the local clock's stamp while it is 0.
    long long GetTimeStamp() const;
    // The date and text functions of KX::TimeHelper (see there).
    static long long GetTimeStamp(DateTime dateTime) { return KX::TimeHelper::GetTimeStamp(dateTime); }
    static DateTime GetDateTime(long long timeStamp) { return KX::TimeHelper::GetDateTime(timeStamp); }
    static DateTime Now() { return KX::TimeHelper::Now(); }
    static std::string TimeToString(long long seconds) { return KX::TimeHelper::TimeToString(seconds); }
    static std::string TimeToShortString(long long seconds, bool showMinutes = false, bool showHours = false) {
        return KX::TimeHelper::TimeToShortString(seconds, showMinutes, showHours);
    }
    static std::string MillSecondTimeToShortString(float seconds) {
        return KX::TimeHelper::MillSecondTimeToShortString(seconds);
    }
    static std::string TimeToString_Chinese(long long seconds) { return KX::TimeHelper::TimeToString_Chinese(seconds); }

    const std::vector<std::shared_ptr<CommonTimer>>& Timers() const { return m_timers; }
    bool IsGamePause() const { return m_isGamePause; }
    bool IsInit() const { return m_init; }
    std::optional<DateTime> CurDateTime() const { return m_curDateTime; }

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    static double RealTimeSinceStartup();

    std::vector<std::shared_ptr<CommonTimer>> m_timers;
    bool m_isGamePause = false;
    double m_pauseTime = 0;
    bool m_init = false;
    long long m_startTimeStamp = 0;
    double m_startTime = 0;
    DateTime m_startDateTime{};
    long long m_nowTimeStamp = 0;
    std::optional<DateTime> m_curDateTime;
};

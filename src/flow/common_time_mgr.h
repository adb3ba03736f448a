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

class CommonTimeMgr : public ComponentSingleton<CommonTimeMgr> {
    ENGINE_COMPONENT(CommonTimeMgr)

public:
    // A wall-clock date and time without a zone.
    using DateTime = std::chrono::local_time<std::chrono::microseconds>;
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
    // Whole seconds from 1970-01-01 00:00 to the date-time, truncated.
    static long long GetTimeStamp(DateTime dateTime);
    static DateTime GetDateTime(long long timeStamp);
    // The local clock's current date-time.
    static DateTime Now();

    // "hh:mm:ss" with hours not limited to 24; "00:00:00" for 0 or less.
    static std::string TimeToString(long long seconds);
    // "hh:mm:ss" from an hour on or with showHours; else "mm:ss" from a minute
    // on or with showMinutes; else "ss".
    static std::string TimeToShortString(long long seconds, bool showMinutes = false, bool showHours = false);
    // "ss.hh": whole seconds and hundredths, both truncated.
    static std::string MillSecondTimeToShortString(float seconds);
    // "1时5秒": hours, minutes, seconds parts that are present; "0秒" for 0 or less.
    static std::string TimeToString_Chinese(long long seconds);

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

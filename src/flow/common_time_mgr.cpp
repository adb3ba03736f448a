/*
 * Keeps a whole-second clock stamp and drives a list of timers. Each Update moves the stamp first,
 * then runs the timers, then drops the finished ones. Pause and focus work as a pair: the first
 * notes the real time, the second hands the time away to the timers. The stamp stays 0 until Init
 * anchors it to the time since startup, and GetTimeStamp reads the local clock meanwhile. The text
 * functions use no shared state.
 */
#include "flow/common_time_mgr.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <exception>

#include "foundation/composite_format.h"
#include "foundation/debugger.h"
#include "platform/type_registry.h"
#include "platform/world.h"

ENGINE_REGISTER_COMPONENT(CommonTimeMgr);

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::seconds;

double CommonTimeMgr::RealTimeSinceStartup() { return engine::World::Current()->time().realtimeSinceStartup; }

void CommonTimeMgr::Init(long long timeStamp) {
    if (m_init) return;
    m_init = true;
    m_startTimeStamp = timeStamp + kInitOffsetSeconds;
    m_nowTimeStamp = m_startTimeStamp;
    m_startTime = RealTimeSinceStartup();
    UpdateDateTime();
}

void CommonTimeMgr::AddTimer(const std::shared_ptr<CommonTimer>& timer) {
    if (!timer) return;
    // A timer listed twice would be advanced twice per frame, so a repeat is ignored.
    if (std::find(m_timers.begin(), m_timers.end(), timer) != m_timers.end()) return;
    m_timers.push_back(timer);
}

void CommonTimeMgr::RemoveTimer(const std::shared_ptr<CommonTimer>& timer) {
    auto it = std::find(m_timers.begin(), m_timers.end(), timer);
    if (it != m_timers.end()) m_timers.erase(it);
}

void CommonTimeMgr::UpdateDateTime() {
    if (!m_init) return;
    // Computed from the anchor each time instead of summed per frame, so rounding does not build
    // up. The cast drops the fraction: 2.9 s after Init adds 2.
    long long stamp = m_startTimeStamp + static_cast<long long>(RealTimeSinceStartup() - m_startTime);
    if (stamp != m_nowTimeStamp) {
        m_nowTimeStamp = stamp;
        m_curDateTime = GetDateTime(stamp);
    }
}

long long CommonTimeMgr::GetTimeStamp() const {
    if (m_nowTimeStamp != 0) return m_nowTimeStamp;
    return GetTimeStamp(Now());
}

long long CommonTimeMgr::GetTimeStamp(DateTime dateTime) {
    return duration_cast<seconds>(dateTime.time_since_epoch()).count();
}

CommonTimeMgr::DateTime CommonTimeMgr::GetDateTime(long long timeStamp) { return DateTime{} + seconds(timeStamp); }

// localtime_r yields the local calendar fields, and timegm reads them back as if they were UTC,
// which puts the zone offset into the seconds: 12:00 UTC in a zone two hours ahead becomes 14:00.
// The part below a second is added separately, as time_t lacks it.
CommonTimeMgr::DateTime CommonTimeMgr::Now() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    long long wallSeconds = static_cast<long long>(timegm(&local));
    auto sub = duration_cast<microseconds>(now.time_since_epoch()) - duration_cast<microseconds>(seconds(t));
    return DateTime{} + seconds(wallSeconds) + sub;
}

void CommonTimeMgr::Update() {
    UpdateDateTime();
    float d = engine::Time::deltaTime();
    // By index: timers added by a callback run in this same pass.
    for (size_t i = 0; i < m_timers.size(); ++i) {
        std::shared_ptr<CommonTimer> timer = m_timers[i];  // alive even if a callback removes it
        try {
            timer->Update(d);
        } catch (const std::exception& e) {
            KX::Debugger::LogError("[Korvo] CommonTimer callback failed: {0}", KX::Debugger::ExceptionFullText(e));
        }
    }
    // Finished timers are erased after the loop, so finishing does not shift the indexes while it
    // runs.
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [](const std::shared_ptr<CommonTimer>& t) { return t->IsFinished(); }),
                   m_timers.end());
}

void CommonTimeMgr::OnApplicationPause(bool paused) {
    if (!paused) return;
    m_isGamePause = true;
    m_pauseTime = RealTimeSinceStartup();
}

// A focus without an earlier pause is ignored, and clearing the flag first keeps a second focus
// from crediting the same absence again. A pause at 100 s and a focus at 130 s credit 30 s.
void CommonTimeMgr::OnApplicationFocus(bool focused) {
    if (!focused || !m_isGamePause) return;
    m_isGamePause = false;
    float away = static_cast<float>(RealTimeSinceStartup() - m_pauseTime);
    for (size_t i = 0; i < m_timers.size(); ++i) {
        std::shared_ptr<CommonTimer> timer = m_timers[i];
        try {
            timer->OnGameRunInForeground(away);
        } catch (const std::exception& e) {
            KX::Debugger::LogError("[Korvo] CommonTimer callback failed: {0}", KX::Debugger::ExceptionFullText(e));
        }
    }
    m_pauseTime = 0;
}

std::string CommonTimeMgr::TimeToString(long long s) {
    if (s <= 0) return zeroSeconds1;
    return KX::Format("{0:d2}:{1:d2}:{2:d2}", s / 3600, s % 3600 / 60, s % 60);
}

// By default 3725 gives "01:02:05", 125 gives "02:05" and 9 gives "09"; with showMinutes, 9 gives
// "00:09".
std::string CommonTimeMgr::TimeToShortString(long long s, bool showMinutes, bool showHours) {
    if (s >= 3600 || showHours) return KX::Format("{0:d2}:{1:d2}:{2:d2}", s / 3600, s % 3600 / 60, s % 60);
    if (s % 3600 >= 60 || showMinutes) return KX::Format("{0:d2}:{1:d2}", s % 3600 / 60, s % 60);
    return KX::Format("{0:d2}", s % 60);
}

// For 12.345 the whole part is 12 and the fraction times 100 is cut to 34, giving "12.34".
std::string CommonTimeMgr::MillSecondTimeToShortString(float t) {
    int whole = CommonTimer::FloorToInt(std::trunc(t));
    float fraction = t - static_cast<float>(whole);
    int hundredths = CommonTimer::FloorToInt(std::trunc(fraction * 100.0f));
    return KX::Format("{0:d2}.{1:d2}", whole, hundredths);
}

std::string CommonTimeMgr::TimeToString_Chinese(long long s) {
    if (s <= 0) return zeroSecondsChinese;
    std::string out;
    if (s >= 3600) out += KX::Format("{0}时", s / 3600);
    if (s % 3600 >= 60) out += KX::Format("{0}分", s % 3600 / 60);
    if (s % 60 > 0) out += KX::Format("{0}秒", s % 60);
    return out;
}

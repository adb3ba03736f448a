/*
 * Each frame Update brings the wall-clock stamp up to date, ticks the timers by frame time and
 * then sweeps out the finished ones. Pause and focus work as a pair outside that loop: the first
 * notes the real time, the second credits the timers with the gap.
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

namespace {

// TimeHelper, below this room, reads the running clock through this.
bool RunningStamp(long long& stamp) {
    // The world is tested first, so the singleton is not asked for while no world exists.
    CommonTimeMgr* mgr = engine::World::Current() ? CommonTimeMgr::Instance() : nullptr;
    if (!mgr) return false;
    stamp = mgr->GetTimeStamp();
    return true;
}
// The initializer is there for its side effect: it installs the clock during static
// initialization, and the comma expression yields the bool.
[[maybe_unused]] const bool kClockInstalled = (KX::TimeHelper::SetRunningClock(RunningStamp), true);

}  // namespace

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
    // A timer listed twice would be ticked twice per frame.
    if (std::find(m_timers.begin(), m_timers.end(), timer) != m_timers.end()) return;
    m_timers.push_back(timer);
}

void CommonTimeMgr::RemoveTimer(const std::shared_ptr<CommonTimer>& timer) {
    auto it = std::find(m_timers.begin(), m_timers.end(), timer);
    if (it != m_timers.end()) m_timers.erase(it);
}

void CommonTimeMgr::UpdateDateTime() {
    if (!m_init) return;
    // Recomputed from the anchor each time, so the truncated fractions do not add up. Init(1000)
    // anchors at 29800; 2.7 seconds later the stamp is 29802.
    long long stamp = m_startTimeStamp + static_cast<long long>(RealTimeSinceStartup() - m_startTime);
    // The date is converted again only when the whole second has changed.
    if (stamp != m_nowTimeStamp) {
        m_nowTimeStamp = stamp;
        m_curDateTime = GetDateTime(stamp);
    }
}

long long CommonTimeMgr::GetTimeStamp() const {
    if (m_nowTimeStamp != 0) return m_nowTimeStamp;
    return GetTimeStamp(Now());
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
    // Finished timers are erased after the loop, so this sweep does not shift the indexes while
    // callbacks run.
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [](const std::shared_ptr<CommonTimer>& t) { return t->IsFinished(); }),
                   m_timers.end());
}

void CommonTimeMgr::OnApplicationPause(bool paused) {
    if (!paused) return;
    m_isGamePause = true;
    m_pauseTime = RealTimeSinceStartup();
}

void CommonTimeMgr::OnApplicationFocus(bool focused) {
    // Without a noted pause there is no start time to measure from, so such a focus credits
    // nothing.
    if (!focused || !m_isGamePause) return;
    m_isGamePause = false;
    // Subtracted as doubles and narrowed afterwards, which keeps precision in long runs. A pause
    // at 100 and focus at 130.5 credit 30.5 seconds.
    float away = static_cast<float>(RealTimeSinceStartup() - m_pauseTime);
    for (size_t i = 0; i < m_timers.size(); ++i) {
        std::shared_ptr<CommonTimer> timer = m_timers[i];
        try {
            // A timer that finishes here stays listed until the sweep in the next Update.
            timer->OnGameRunInForeground(away);
        } catch (const std::exception& e) {
            KX::Debugger::LogError("[Korvo] CommonTimer callback failed: {0}", KX::Debugger::ExceptionFullText(e));
        }
    }
    m_pauseTime = 0;
}

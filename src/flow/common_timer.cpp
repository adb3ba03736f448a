/*
 * Counts a duration down by frame time, with a callback at each interval and one at the end. Time
 * spent in the background is taken off in one step.
 */
#include "flow/common_timer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Converting NaN or an out-of-range double to int is undefined in C++, hence the tests before the
// cast.
int ClampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}
}  // namespace

int CommonTimer::FloorToInt(float v) { return ClampToInt(std::floor(static_cast<double>(v))); }
int CommonTimer::CeilToInt(float v) { return ClampToInt(std::ceil(static_cast<double>(v))); }

CommonTimer::CommonTimer(float duration, SecondsCallback perSeconds, bool tickAtOnce, FinishCallback onFinish,
                         SecondsCallback onEnterForeground)
    : m_remainTime(duration),
      m_perSeconds(std::move(perSeconds)),
      m_onFinish(std::move(onFinish)),
      m_onEnterForeground(std::move(onEnterForeground)) {
    if (tickAtOnce && m_perSeconds) m_perSeconds(FloorToInt(duration));
}

CommonTimer::CommonTimer(SecondsCallback perSeconds, bool tickAtOnce, SecondsCallback onEnterForeground)
    : CommonTimer(kEndless, std::move(perSeconds), tickAtOnce, nullptr, std::move(onEnterForeground)) {}

void CommonTimer::Update(float deltaTime) {
    if (m_finish) return;
    m_secondsTime += deltaTime;
    // A long frame can tick several times, with the same value, since m_remainTime falls only
    // afterwards; 4.2 s left is reported as 5.
    while (m_secondsTime >= m_interval) {
        m_secondsTime -= m_interval;
        if (m_perSeconds) m_perSeconds(CeilToInt(m_remainTime));
    }
    m_remainTime -= deltaTime;
    if (m_remainTime <= 0) {
        m_finish = true;
        if (m_onFinish) m_onFinish();
    }
}

void CommonTimer::OnGameRunInForeground(float seconds) {
    if (m_onEnterForeground) m_onEnterForeground(FloorToInt(seconds));
    // Stopping at 0 leaves the finish callback to the next Update. The cap below yields one
    // catch-up tick on an ordinary frame, not one per interval missed.
    m_remainTime = std::max(0.0f, m_remainTime - seconds);
    m_secondsTime = std::min(m_secondsTime + seconds, m_interval);
}

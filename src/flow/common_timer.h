// A countdown timer driven by CommonTimeMgr: ticks every m_interval seconds
// with the remaining whole seconds (rounded up), finishes once when the time
// runs out, and can be credited with time spent in the background.
//
// Tick and finish numbers are clamped to the int range, so the endless timer
// (FLT_MAX seconds) reports INT_MAX rather than an overflowed value.
#pragma once
#include <functional>

class CommonTimer {
public:
    using SecondsCallback = std::function<void(int)>;
    using FinishCallback = std::function<void()>;
    static constexpr float kEndless = 3.4028235e38f;

    CommonTimer() = default;
    // Counts `duration` seconds down. With tickAtOnce, perSeconds is told the
    // duration rounded down right away.
    CommonTimer(float duration, SecondsCallback perSeconds, bool tickAtOnce, FinishCallback onFinish,
                SecondsCallback onEnterForeground);
    // Never finishes; ticks every interval.
    CommonTimer(SecondsCallback perSeconds, bool tickAtOnce, SecondsCallback onEnterForeground);

    // One frame of `deltaTime` seconds (the manager passes the game's frame time).
    void Update(float deltaTime);
    // Finishes without calling the finish callback; the manager drops it after the frame.
    void Stop() { m_finish = true; }
    // Credits `seconds` spent in the background; a timer that ran out there
    // finishes at its next Update, after at most one tick.
    void OnGameRunInForeground(float seconds);

    bool IsFinished() const { return m_finish; }
    float RemainTime() const { return m_remainTime; }
    float SecondsTime() const { return m_secondsTime; }
    float Interval() const { return m_interval; }

    // Float seconds to int, rounding down or up, clamped to the int range.
    static int FloorToInt(float v);
    static int CeilToInt(float v);

private:
    float m_remainTime = 0;
    bool m_finish = false;
    float m_secondsTime = 0;
    float m_interval = 1.0f;
    SecondsCallback m_perSeconds;
    FinishCallback m_onFinish;
    SecondsCallback m_onEnterForeground;
};

// FramePacer: how long the windowed game's next frame lasts.
//
// The game asks for its frame rate (Application::targetFrameRate, 60 when
// unset). While nobody touches the game the picture is only the idle shop
// (customers walking, machines turning), which looks as smooth at a lower
// rate and costs a software rasteriser half as much: after `kIdleAfter`
// seconds without a finger down or a pointer event the rate drops to
// `kIdleFrameRate` (never above the game's own), and the first touch brings
// the full rate back on that very frame.
#pragma once

namespace engine {

class FramePacer {
public:
    static constexpr int kDefaultFrameRate = 60;
    static constexpr int kIdleFrameRate = 30;
    static constexpr double kIdleAfter = 1.5;  // seconds

    // Once per frame: `now` in seconds on any steady clock; `touched` when a
    // finger is down or the pointer did anything this frame.
    void Note(double now, bool touched);
    bool idle(double now) const { return now - lastTouch_ >= kIdleAfter; }
    // Seconds from this frame's start to the next one's.
    double Interval(double now, int targetFrameRate) const;

private:
    double lastTouch_ = 0.0;  // start-up counts as a touch
};

}  // namespace engine

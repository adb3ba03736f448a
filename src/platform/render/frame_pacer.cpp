/*
 * Keeps the time of the last touch and derives a frame's length from it and the wanted rate.
 */
#include "platform/render/frame_pacer.h"

#include <algorithm>

namespace engine {

void FramePacer::Note(double now, bool touched) {
    if (touched) lastTouch_ = now;
}

double FramePacer::Interval(double now, int targetFrameRate) const {
    int fps = targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
    // When idle, a target of 60 becomes 30 (0.033 s), while 20 stays 20 (0.05 s).
    if (idle(now)) fps = std::min(fps, kIdleFrameRate);
    return 1.0 / fps;
}

}  // namespace engine

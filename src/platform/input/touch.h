// One finger on the screen, as the frame sees it.
#pragma once
#include "platform/math.h"

namespace engine {

// Began: went down this frame. Moved / Stationary: held, with or without a
// change of position since the last frame. Ended / Canceled: lifted (or lost)
// this frame; the touch is gone the frame after.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;        // small, stable while the finger is down; reused after
    Vector2 position;        // pixels, origin bottom-left, y up
    Vector2 deltaPosition;   // since the last frame (zero when it began)
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine

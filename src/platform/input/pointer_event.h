// A raw pointer event as the sources deliver it (SDL, scripts, the autopilot),
// before the Input phase turns the frame's events into button and touch state.
#pragma once
#include <cstdint>

#include "platform/math.h"

namespace engine {

enum class PointerAction { Down, Move, Up, Cancel };

// Pointer positions are held within this many pixels of the origin (screens
// are a few thousand across); scripts refuse coordinates beyond it.
inline constexpr float kMaxPointerCoordinate = 1.0e6f;
enum class PointerSource { Mouse, Touch };

struct PointerEvent {
    PointerSource source = PointerSource::Touch;
    // Touch: the source's finger key (any value, mapped to a small fingerId).
    // Mouse: unused.
    int64_t finger = 0;
    int button = 0;  // mouse button 0 left, 1 right, 2 middle; touches use 0
    PointerAction action = PointerAction::Move;
    Vector2 position;  // pixels, origin bottom-left, y up
};

// What the primary pointer did this frame, in order (the UI's event system
// replays these so a press and a release inside one frame still click).
struct PrimaryPointerEvent {
    PointerAction action = PointerAction::Move;
    Vector2 position;
};

const char* PointerActionName(PointerAction a);

}  // namespace engine

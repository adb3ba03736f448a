// Input: the static facade game code reads the pointer through, over the
// current World's InputSystem (see input_system.h for how the frame's state
// is made). Button 0 is the primary pointer: the mouse's left button or the
// first finger. Positions are pixels with the origin at the bottom-left, y up.
#pragma once
#include "platform/input/input_system.h"
#include "platform/input/screen.h"
#include "platform/input/touch.h"
#include "platform/math.h"

namespace engine {

class Input {
public:
    // Pressed this frame / held now / released this frame (0 primary, 1 right, 2 middle).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // The primary pointer's position (the last known one while it is up).
    static Vector2 mousePosition();
    // Where the primary pointer went down this frame (mousePosition when it did not).
    static Vector2 pressPosition();
    // Fingers this frame, including those that ended or were canceled this frame.
    static int touchCount();
    // Touch `index` (0 .. touchCount-1); out of range: an error line and a default Touch.
    static Touch GetTouch(int index);

    // The autopilot's pointer: applied at the next frame's Input phase.
    static void InjectPointer(PointerAction action, Vector2 position);
};

}  // namespace engine

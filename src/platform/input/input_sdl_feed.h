// Turns SDL events into pointer events for the InputSystem; the window code
// calls it for every raw event (Window::AddEventListener).
//
// Mouse positions come in window points, top-left origin: they are scaled by
// `pixelScale` (drawable pixels per point) and flipped to the bottom-left
// origin. Finger positions come normalised (0..1, top-left origin): they are
// scaled by the drawable size. Mouse events SDL synthesises from touches are
// dropped, so a finger counts once. Losing focus cancels a held mouse press.
// Every call also records the drawable size as the screen size.
#pragma once

union SDL_Event;

namespace engine {

class InputSystem;

class InputSdlFeed {
public:
    // Into the current World's input; nothing without a World.
    static void ProcessEvent(const SDL_Event& event, int pixelWidth, int pixelHeight, float pixelScale = 1.0f);
    static void ProcessEvent(InputSystem& input, const SDL_Event& event, int pixelWidth, int pixelHeight,
                             float pixelScale = 1.0f);
};

}  // namespace engine

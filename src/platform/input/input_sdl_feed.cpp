/*
 * Translates SDL mouse, finger and window events into pointer events in bottom-left pixels and
 * pushes them to an input system. The short overload looks up the current World's system and does
 * nothing without one; the other does the conversion. Pushed events are only queued here and take
 * effect at the next Input phase.
 */
#include "platform/input/input_sdl_feed.h"

#include <SDL2/SDL.h>

#include "platform/input/input_system.h"

namespace engine {
namespace {

int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

void InputSdlFeed::ProcessEvent(const SDL_Event& event, int pixelWidth, int pixelHeight, float pixelScale) {
    if (InputSystem* input = InputSystem::Current()) ProcessEvent(*input, event, pixelWidth, pixelHeight, pixelScale);
}

void InputSdlFeed::ProcessEvent(InputSystem& input, const SDL_Event& event, int pixelWidth, int pixelHeight,
                                float pixelScale) {
    // Must run before the size is read back: the system clamps it to at least 1x1, and the
    // conversions below use the clamped values.
    input.SetScreenSize(pixelWidth, pixelHeight);
    const float w = static_cast<float>(input.screenWidth());
    const float h = static_cast<float>(input.screenHeight());
    // Written as a negation so that NaN falls back to 1 along with zero and negative scales.
    if (!(pixelScale > 0)) pixelScale = 1.0f;
    auto mousePoint = [&](int x, int y) {
        // Scale first, then flip: on a 1920 pixel high screen with scale 2, y 100 becomes 1920 -
        // 200 = 1720.
        return Vector2{static_cast<float>(x) * pixelScale, h - static_cast<float>(y) * pixelScale};
    };
    PointerEvent e;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            int b = MouseButtonIndex(event.button.button);
            // Other buttons, such as the side ones, have no slot in the input system and are
            // dropped.
            if (b < 0) return;
            e.source = PointerSource::Mouse;
            e.button = b;
            e.action = event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up;
            e.position = mousePoint(event.button.x, event.button.y);
            input.Push(e);
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            e.source = PointerSource::Mouse;
            e.action = PointerAction::Move;
            e.position = mousePoint(event.motion.x, event.motion.y);
            input.Push(e);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            e.source = PointerSource::Touch;
            e.finger = static_cast<int64_t>(event.tfinger.fingerId);
            e.action = event.type == SDL_FINGERDOWN   ? PointerAction::Down
                       : event.type == SDL_FINGERUP   ? PointerAction::Up
                                                      : PointerAction::Move;
            // Normalised values need no pixelScale: (0.5, 0.25) on 1080x1920 gives (540, 1440).
            e.position = {event.tfinger.x * w, (1.0f - event.tfinger.y) * h};
            input.Push(e);
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                e.source = PointerSource::Mouse;
                e.button = 0;
                e.action = PointerAction::Cancel;
                // A focus event carries no coordinates, so the last applied position is used. The
                // cancel has no effect unless the mouse owns the primary pointer.
                e.position = input.mousePosition();
                input.Push(e);
            }
            return;
        default:
            return;
    }
}

}  // namespace engine

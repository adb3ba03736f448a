// Feeds SDL events to Dear ImGui (mouse, wheel, keys, text) so debug windows
// can be used with the mouse. Positions are converted from window points to
// drawable pixels, the unit the overlay works in. The game's own widgets do
// not read ImGui input: they hit-test with the engine's pointer input.
#pragma once

union SDL_Event;

namespace engine {

class GuiSdlFeed {
public:
    // Sets the key map; call once after Gui::Init().
    static void Install();
    // `pixelScale` is drawable pixels per window point.
    static void ProcessEvent(const SDL_Event& event, float pixelScale);
    // True when ImGui wants the mouse (over a debug window), this frame.
    static bool WantsMouse();
};

}  // namespace engine

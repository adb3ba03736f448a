// WindowPause: whether the game is paused, from the window's events. It
// pauses while the window is minimised or has lost the focus, and resumes
// once it is restored and has the focus again, so a player who switches
// away finds the shop as it was (and saved, by the game's pause handlers).
#pragma once
#include "platform/render/window.h"

namespace engine {

class WindowPause {
public:
    enum class Change { None, Paused, Resumed };

    // What `event` changes.
    Change On(WindowEventKind event);
    bool paused() const { return minimised_ || unfocused_; }

private:
    bool minimised_ = false, unfocused_ = false;
};

}  // namespace engine

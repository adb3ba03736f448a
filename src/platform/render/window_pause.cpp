/*
 * Folds window events into two flags and reports only a change in whether either is set: FocusLost
 * then Minimized gives Paused once, and Resumed comes when both flags are clear again.
 */
#include "platform/render/window_pause.h"

namespace engine {

WindowPause::Change WindowPause::On(WindowEventKind event) {
    const bool before = paused();
    switch (event) {
        case WindowEventKind::Minimized: minimised_ = true; break;
        case WindowEventKind::Restored: minimised_ = false; break;
        case WindowEventKind::FocusLost: unfocused_ = true; break;
        case WindowEventKind::FocusGained: unfocused_ = false; break;
        case WindowEventKind::Quit:
        case WindowEventKind::Resized: break;
    }
    if (paused() == before) return Change::None;
    return paused() ? Change::Paused : Change::Resumed;
}

}  // namespace engine

// When the window host pauses the game: minimised or without the focus, and
// back only once neither holds.
#include "platform/render/window_pause.h"

#include <gtest/gtest.h>

#include <vector>

using engine::WindowEventKind;
using engine::WindowPause;

// A table of window event sequences is fed to WindowPause one event at a time, and the change
// returned for each is compared in order. Being minimised and being unfocused are held as separate
// conditions: the first to begin pauses, the last to end resumes, and anything between returns
// None.
TEST(WindowPause, PausesWhileMinimisedOrUnfocusedAndResumesWhenBothAreBack) {
    using K = WindowEventKind;
    using C = WindowPause::Change;
    struct Case {
        const char* name;
        std::vector<K> events;
        std::vector<C> changes;
    };
    const Case cases[] = {
        {"focus lost and back", {K::FocusLost, K::FocusGained}, {C::Paused, C::Resumed}},
        {"minimised and restored", {K::Minimized, K::Restored}, {C::Paused, C::Resumed}},
        {"minimising also takes the focus: one pause, one resume",
         {K::FocusLost, K::Minimized, K::Restored, K::FocusGained}, {C::Paused, C::None, C::None, C::Resumed}},
        {"restored but not yet focused stays paused", {K::Minimized, K::FocusLost, K::Restored}, {C::Paused, C::None, C::None}},
        {"repeated events change nothing", {K::FocusLost, K::FocusLost, K::FocusGained, K::FocusGained},
         {C::Paused, C::None, C::Resumed, C::None}},
        {"a resize or a focus gain while playing is no pause", {K::Resized, K::FocusGained}, {C::None, C::None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case keeps one sequence's state out of the next.
        WindowPause pause;
        std::vector<C> got;
        for (K e : c.events) got.push_back(pause.On(e));
        EXPECT_EQ(got, c.changes);
    }
    WindowPause pause;
    pause.On(K::FocusLost);
    // The state can also be asked for afterwards, without keeping the change that On returned.
    EXPECT_TRUE(pause.paused());
}

/*
 * Checks the time FramePacer leaves between frames: the game's target rate while touches are
 * recent, at most 30 fps once kIdleAfter seconds pass without one. Note feeds it a time and
 * whether a touch happened then, and Interval and idle judge a later moment against the last
 * touch.
 */
#include <gtest/gtest.h>

#include "platform/render/frame_pacer.h"

namespace engine {
namespace {

TEST(RenderFramePacer, DropsToTheIdleRateOnlyAfterAQuietSpell) {
    struct Case {
        const char* name;
        double lastTouch;  // seconds; < 0: never touched since start-up at 0
        double now;
        int target;
        double expectedFps;
    };
    const double quiet = FramePacer::kIdleAfter;
    // The idle rate is a ceiling, so a target of 20 stays 20 while 60 drops to 30. A target of
    // zero or below counts as 60.
    const Case cases[] = {
        {"just started: full rate", -1, 0.5, 60, 60},
        {"start-up counts as a touch", -1, quiet - 0.01, 60, 60},
        {"untouched since start-up", -1, quiet + 0.01, 60, 30},
        {"touched a moment ago", 10.0, 10.2, 60, 60},
        {"quiet spell after a touch", 10.0, 10.0 + quiet, 60, 30},
        {"unset target rate is 60", 10.0, 10.1, -1, 60},
        {"unset target rate, idle", 10.0, 20.0, 0, 30},
        {"a game asking less than the idle rate keeps its own", 10.0, 20.0, 20, 20},
        {"a game asking more runs it while touched", 10.0, 10.1, 120, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer;
        if (c.lastTouch >= 0) pacer.Note(c.lastTouch, true);
        EXPECT_DOUBLE_EQ(pacer.Interval(c.now, c.target), 1.0 / c.expectedFps);
    }
}

TEST(RenderFramePacer, FramesWithoutATouchDoNotResetTheSpell) {
    FramePacer pacer;
    pacer.Note(1.0, true);
    // The last touch stays at 1.0, so 4.0 is three quiet seconds later.
    for (double t = 1.0; t < 4.0; t += 1.0 / 60) pacer.Note(t, false);
    EXPECT_TRUE(pacer.idle(4.0));
    pacer.Note(4.0, true);  // the first touch: full rate on that frame
    EXPECT_FALSE(pacer.idle(4.0));
    EXPECT_DOUBLE_EQ(pacer.Interval(4.0, 60), 1.0 / 60);
}

}  // namespace
}  // namespace engine

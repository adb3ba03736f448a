// SDL events into pointer input: coordinate flips and scales, synthetic mouse
// events from touches, and focus loss.
#include <SDL2/SDL.h>

#include "support/world_fixture.h"
#include "platform/input/input.h"
#include "platform/input/input_sdl_feed.h"

using namespace engine;

namespace {

// Builds SDL events by hand and passes them straight to the feed, so no window or device is
// needed.
class InputSdlFeedTest : public test_support::WorldTest {
public:
    // Uses a fixed drawable of 1080x1920 pixels; the scale turns window points into pixels for the
    // mouse.
    void Feed(const SDL_Event& e, float pixelScale = 1.0f) { InputSdlFeed::ProcessEvent(e, 1080, 1920, pixelScale); }
    // The event is a union, so it is zeroed first and fields not set here do not hold leftover
    // data. The which value names the mouse and is what marks events made from touches.
    static SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    // Finger coordinates are fractions of the window from 0 to 1, not pixels.
    static SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 42) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

}  // namespace

TEST_F(InputSdlFeedTest, MousePointsAreScaledAndFlippedToTheBottomLeft) {
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), 2.0f);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // At scale 2 the point (10, 20) is pixel (20, 40) from the top; counted from the bottom, y is
    // 1920 - 40 = 1880.
    EXPECT_EQ(Input::mousePosition(), (Vector2{20, 1920 - 40}));
    Feed(MouseButton(SDL_MOUSEBUTTONUP, 10, 20), 2.0f);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputSdlFeedTest, FingersAreNormalisedFromTheTopLeft) {
    Feed(Finger(SDL_FINGERDOWN, 0.5f, 0.25f));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // 0.5 x 1080 = 540, and a quarter of the way down is (1 - 0.25) x 1920 = 1440 from the bottom.
    // The pixel scale plays no part here.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{540, 1440}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the first finger is the primary pointer";
    Feed(Finger(SDL_FINGERMOTION, 0.5f, 0.5f));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::mousePosition(), (Vector2{540, 960}));
    Feed(Finger(SDL_FINGERUP, 0.5f, 0.5f));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputSdlFeedTest, MouseEventsMadeFromTouchesAreDropped) {
    // SDL marks mouse events it makes from a touch with this id. Letting them in would report the
    // same press twice, once as a finger and once as a mouse.
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputSdlFeedTest, LosingFocusCancelsAHeldPress) {
    // The press is never followed by a button-up event here, so losing focus has to end it or the
    // button would stay held.
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    Step();
    SDL_Event focus;
    SDL_zero(focus);
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed(focus);
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputSdlFeedTest, EveryEventRecordsTheDrawableSize) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    // No frame runs after this call: the size is stored while the event is handled, even for a
    // plain mouse move.
    InputSdlFeed::ProcessEvent(e, 540, 960, 1.0f);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
}

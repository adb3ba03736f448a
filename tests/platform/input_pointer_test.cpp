// The Input phase: primary pointer flags, touches and their phases, scaling
// of scripted positions, and the sources sharing the primary pointer.
#include <cmath>
#include <limits>

#include "support/world_fixture.h"
#include "platform/input/input.h"

using namespace engine;

namespace {

// Mouse and Finger only queue an event on this world's input system; the tests see its effect
// through the static Input calls after the next Step.
class InputPointerTest : public test_support::WorldTest {
public:
    InputSystem& input() { return world.GetSystem<InputSystem>(); }
    struct Flags {
        bool down, held, up;
        bool operator==(const Flags&) const = default;
    };
    static Flags Now() { return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)}; }
    void Mouse(PointerAction a, Vector2 p, int button = 0) {
        PointerEvent e;
        e.source = PointerSource::Mouse;
        e.button = button;
        e.action = a;
        e.position = p;
        input().Push(e);
    }
    // The key is the source's own number for the finger, not the fingerId that Input reports: key
    // 7 can come back as id 0.
    void Finger(int64_t key, PointerAction a, Vector2 p) {
        PointerEvent e;
        e.source = PointerSource::Touch;
        e.finger = key;
        e.action = a;
        e.position = p;
        input().Push(e);
    }
};

}  // namespace

TEST_F(InputPointerTest, ScriptedTapGivesDownHeldUpOnTheirFrames) {
    // At 60 steps a second the events land on frames 6, 7 and 12 (times 0.1, 0.11, 0.2).
    input().PlayScript(InputScript().Down(0.1, 540, 300).Move(0.11, 560, 300).Up(0.2, 560, 310));
    std::vector<Flags> seen;
    std::vector<Vector2> where;
    for (int i = 0; i < 14; ++i) {
        Step();
        seen.push_back(Now());
        where.push_back(Input::mousePosition());
    }
    const Flags idle{false, false, false}, down{true, true, false}, held{false, true, false}, up{false, false, true};
    // Entry i is the state after step i + 1, so the press on frame 6 is entry 5. The press frame
    // counts as held, the release frame does not.
    std::vector<Flags> expect{idle, idle, idle, idle, idle, down, held, held, held, held, held, up, idle, idle};
    EXPECT_EQ(seen, expect);
    EXPECT_EQ(where[5], (Vector2{540, 300}));
    EXPECT_EQ(where[6], (Vector2{560, 300}));
    EXPECT_EQ(where[13], (Vector2{560, 310})) << "the last position stays after the release";
    EXPECT_FALSE(input().scriptRunning());
}

TEST_F(InputPointerTest, TouchPhasesOfAScriptedDrag) {
    // One event per frame at 60 steps a second (times at mid-frame).
    const double f = 1.0 / 60.0;
    InputScript drag;
    // Half-frame times keep rounding from pushing an event into a neighbouring frame. Nothing is
    // scripted at 2.5 or 4.5 frames, and those two frames give the Stationary rows.
    drag.Down(0.5 * f, 100, 100).Move(1.5 * f, 120, 100).Move(3.5 * f, 150, 110).Up(5.5 * f, 150, 110);
    input().PlayScript(drag);
    struct Row {
        int count;
        TouchPhase phase;
        Vector2 position, delta;
    };
    const Row expect[] = {
        {1, TouchPhase::Began, {100, 100}, {0, 0}},      {1, TouchPhase::Moved, {120, 100}, {20, 0}},
        {1, TouchPhase::Stationary, {120, 100}, {0, 0}}, {1, TouchPhase::Moved, {150, 110}, {30, 10}},
        {1, TouchPhase::Stationary, {150, 110}, {0, 0}}, {1, TouchPhase::Ended, {150, 110}, {0, 0}},
    };
    for (size_t i = 0; i < std::size(expect); ++i) {
        Step();
        // Stops the test if the touch is missing, because GetTouch(0) would then be out of range.
        ASSERT_EQ(Input::touchCount(), expect[i].count) << "frame " << i;
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, expect[i].phase) << "frame " << i;
        EXPECT_EQ(t.position, expect[i].position) << "frame " << i;
        // The delta covers one frame, not the whole drag: from (120, 100) to (150, 110) it is (30,
        // 10).
        EXPECT_EQ(t.deltaPosition, expect[i].delta) << "frame " << i;
        EXPECT_EQ(t.fingerId, 0);
    }
    Step();
    EXPECT_EQ(Input::touchCount(), 0) << "an ended touch is gone the frame after";
}

TEST_F(InputPointerTest, CancelEndsTheTouchAsCanceledAndReleasesTheButton) {
    input().PlayScript(InputScript().Down(0, 10, 10).Cancel(0.05, 10, 10));
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The cancel at 0.05 s falls on the third step at 60 steps a second, so one step and two more
    // end exactly on its frame.
    Step(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // For the button flags a cancel looks like a release; only the touch phase and the primary
    // events tell them apart.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(input().primaryEvents().size(), 1u);
    EXPECT_EQ(input().primaryEvents()[0].action, PointerAction::Cancel);
}

TEST_F(InputPointerTest, ScriptPositionsScaleFromTheVirtualScreen) {
    Screen::SetSize(540, 960);
    // This script names no screen and is scaled by one half on each axis, from 1080 by 1920 to 540
    // by 960.
    input().PlayScript(InputScript().Down(0, 1080, 1920));
    Step();
    EXPECT_EQ(Input::mousePosition(), (Vector2{540, 960}));

    InputScript small = InputScript::Parse("{\"screen\": [100, 200]}\n{\"t\": 0, \"type\": \"down\", \"x\": 50, \"y\": 50}\n");
    ASSERT_TRUE(small.ok());
    input().StopScript();
    InputSystem& in = input();
    // The first script never lifts its press. The release gets a step of its own, so that the
    // second script's press meets a free pointer.
    in.InjectPointer(PointerAction::Up, {0, 0});
    Step();
    in.PlayScript(small);
    Step();
    // Each axis has its own scale: 50 * 540 / 100 = 270 and 50 * 960 / 200 = 240.
    EXPECT_EQ(Input::mousePosition(), (Vector2{270, 240}));
}

TEST_F(InputPointerTest, DownAndUpInOneFrameAreBothSeen) {
    input().InjectPointer(PointerAction::Down, {5, 5});
    input().InjectPointer(PointerAction::Up, {6, 5});
    Step();
    // Held describes the end of the frame, so it is false although the press was seen. The touch
    // likewise shows only Ended; code that waits for Began misses such a tap.
    EXPECT_EQ(Now(), (Flags{true, false, true}));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Now(), (Flags{false, false, false}));
}

TEST_F(InputPointerTest, FirstFingerOwnsThePrimaryPointerAndOthersAreTouchesOnly) {
    Finger(7, PointerAction::Down, {10, 10});
    Step();
    Finger(9, PointerAction::Down, {500, 500});
    Mouse(PointerAction::Down, {800, 800});  // the mouse cannot take it either
    Step();
    // Key 7 got id 0 and key 9 id 1; the mouse press adds no touch and leaves the pointer where
    // the first finger put it.
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::mousePosition(), (Vector2{10, 10}));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Finger(7, PointerAction::Up, {12, 10});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Finger(9, PointerAction::Move, {520, 500});
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the second finger does not become the primary pointer";
    EXPECT_EQ(Input::touchCount(), 1);
    // The index isn't the id: once the first finger is gone, the second one moves to index 0 but
    // keeps id 1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // A new finger takes the free id 0 and the primary pointer.
    Finger(3, PointerAction::Down, {40, 40});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(InputPointerTest, MouseButtonsAndHover) {
    Mouse(PointerAction::Move, {30, 40});
    Step();
    EXPECT_EQ(Input::mousePosition(), (Vector2{30, 40}));
    EXPECT_EQ(Input::touchCount(), 0) << "the mouse makes no touches";
    Mouse(PointerAction::Down, {30, 40}, 1);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Button 0 goes down and button 1 comes up within one frame; each button keeps its own flags.
    Mouse(PointerAction::Down, {30, 40});
    Mouse(PointerAction::Up, {31, 40}, 1);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(5)) << "unknown buttons are never pressed";
}

TEST_F(InputPointerTest, GetTouchOutOfRangeLogsAndReturnsADefault) {
    test_support::LogCapture log;
    Step();
    Touch t = Input::GetTouch(0);
    // The default's id 0 is also a real finger's id, so callers have to check touchCount first and
    // can't tell a failure from the result.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(log.Contains("index out of range"));
}

TEST_F(InputPointerTest, ScreenSizeIsPerWorldAndClamped) {
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    {
        // A new World becomes the current one, so the static Screen calls in this block read its
        // size and not the fixture's.
        World other;
        other.SetHeadless(true);
        int w = 0, h = 0;
        Screen::DefaultSize(w, h);
        EXPECT_EQ(Screen::width(), w) << "a new World starts at the default size";
        EXPECT_EQ(Screen::height(), h);
    }
    // The fixture's world has to be made current again before Screen is read; its clamped size of
    // 1 is still there.
    world.MakeCurrent();
    EXPECT_EQ(Screen::width(), 1);
}

// Positions from any source: one that is not a number never reaches the
// pointer, a huge one is held to the bound (the joystick squares distances).
TEST_F(InputPointerTest, NonFiniteAndHugePositionsAreDroppedOrHeld) {
    const float inf = std::numeric_limits<float>::infinity();
    Finger(7, PointerAction::Down, {100, 200});
    Step();
    // One bad coordinate drops the whole event: the valid y of 5 isn't applied either.
    Finger(7, PointerAction::Move, {std::nanf(""), 5});
    Finger(7, PointerAction::Move, {inf, 5});
    Step();
    EXPECT_EQ(Input::mousePosition(), (Vector2{100, 200})) << "not-a-number and endless moves are dropped";
    // 3e38 still fits in a float, so this move is held to the bound, with its sign kept, and not
    // dropped.
    Finger(7, PointerAction::Move, {3e38f, -3e38f});
    Step();
    EXPECT_EQ(Input::mousePosition(), (Vector2{kMaxPointerCoordinate, -kMaxPointerCoordinate}));
    Mouse(PointerAction::Move, {-1e30f, 1e30f});
    Finger(7, PointerAction::Up, {1e30f, 0});
    Step();
    // The bound works on each axis alone, so y stays 0. The release carries its own position,
    // which counts even on the frame that ends the touch.
    EXPECT_EQ(Input::mousePosition(), (Vector2{kMaxPointerCoordinate, 0}));
}

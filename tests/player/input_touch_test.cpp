// The touch stick: presses outside and on the interface, the dead zone, the
// radius with a fixed or a following centre, and the press / hold / release
// events, from a finger and from the mouse alike.
#include "player/input_touch.h"

#include "player_fixture.h"

using namespace engine;
using namespace player_test;

namespace {

// Feeds pointer events to the touch stick and checks its centre, direction, touch points and the
// three events it raises. MakeTouch subscribes the counters; each input helper then queues one
// event and runs one frame, in which the stick reads it and calls the listeners. Tests that need
// several events in a single frame queue them directly and step once. The button case runs twice,
// with a finger and with the mouse.
class InputTouchTest : public PlayerTest {
public:
    // The stick singleton with no joystick (its own defaults), plus counters on its events.
    InputTouch* MakeTouch() {
        InputTouch* touch = InputTouch::Instance();
        listener = GameObject::Create("Listener");
        // Callbacks are tied to an owner object and stop when it is destroyed, so the counters
        // need a listener that lives through the test.
        InputTouch::OnDown.Add(listener, [this] { ++downs; });
        InputTouch::OnClicking.Add(listener, [this] { ++holds; });
        InputTouch::OnUp.Add(listener, [this] { ++ups; });
        return touch;
    }
    // The primary pointer from the mouse's left button instead of a finger.
    void Mouse(PointerAction action, Vector2 p) {
        PointerEvent e;
        e.source = PointerSource::Mouse;
        e.button = 0;
        e.action = action;
        e.position = p;
        Input().Push(e);
        Step(1, kDt);
    }
    GameObject* listener = nullptr;
    int downs = 0, holds = 0, ups = 0;
};

}  // namespace

// Both sources are the same primary pointer: a finger (whose first frame asks
// the UI about that finger) and the mouse (asked by its position).
class ButtonPressTest : public InputTouchTest, public ::testing::WithParamInterface<bool> {
public:
    // Both branches run exactly one frame per action, so the same hold counts and walking
    // distances fit either source.
    void Act(PointerAction a, Vector2 p) {
        if (GetParam()) {
            Mouse(a, p);
        } else {
            Input().InjectPointer(a, p);
            Step(1, kDt);
        }
    }
};

TEST_P(ButtonPressTest, APressOnAButtonIsIgnoredUntilTheNextPress) {
    LoadScene(UiObjects() + "," + GroundObject() + "," + HeroObject());
    InputTouch* touch = MakeTouch();
    const Vector3 start = PositionOf("Hero");

    Act(PointerAction::Down, kOnButton);
    // Thirty moves take the pointer from y 960 to 1260, past the button's top edge at 1010. It
    // must still be ignored, because where a press began decides.
    for (int i = 1; i <= 30; ++i) Act(PointerAction::Move, kOnButton + Vector2{0, 10.0f * i});
    EXPECT_FALSE(touch->Clicking());
    EXPECT_EQ(touch->Direction(), Vector2{});
    Act(PointerAction::Up, kOnButton + Vector2{0, 300});
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(ups, 0) << "its release raises nothing either";
    EXPECT_LT(Flat(PositionOf("Hero") - start), 1e-4f) << "the player did not walk off a button press";

    // The next press, beside the button, is a stick and a walk.
    Act(PointerAction::Down, kOffUI);
    // Repeating the same point keeps the pointer held for ten frames, at least one hold each. At
    // speed 6 that is about one unit of walk, twice the 0.5 asked for below.
    for (int i = 0; i < 10; ++i) Act(PointerAction::Move, kOffUI + Vector2{0, 100});
    EXPECT_TRUE(touch->Clicking());
    EXPECT_EQ(downs, 1);
    EXPECT_GE(holds, 10);
    EXPECT_GT(PositionOf("Hero").z - start.z, 0.5f);
    Act(PointerAction::Up, kOffUI + Vector2{0, 100});
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(touch->Clicking());
}

INSTANTIATE_TEST_SUITE_P(FingerAndMouse, ButtonPressTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Mouse" : "Finger"; });

TEST_F(InputTouchTest, WithoutAnEventSystemNothingCountsAsInterface) {
    LoadScene(R"({"name": "UIRoot", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "StartBtn", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                                            {"type": "Image"}, {"type": "Button"}]}]})");
    InputTouch* touch = MakeTouch();
    // The same point is ignored in the button test; here the scene has a canvas and a button but
    // no EventSystem.
    Press(kOnButton);
    EXPECT_TRUE(touch->Clicking());
    EXPECT_EQ(downs, 1);
}

// One drag in pixels from the press point, with the expected shift of the centre and the resulting
// direction. A following centre takes up whatever exceeds the radius: (-30, 40) is 50 long, 20 too
// many, so the centre moves 20/50 of the drag, (-12, 16), and (-18, 24) of length 30 remains. A
// fixed centre stays and the direction is shortened instead.
struct DragCase {
    const char* name;
    bool isFixed;
    Vector2 drag;
    Vector2 centreShift;
    Vector2 direction;
};

TEST_F(InputTouchTest, DeadZoneAndRadiusWithAFixedOrAFollowingCentre) {
    const DragCase cases[] = {
        {"half a pixel, in the dead zone", false, {0.5f, 0}, {0, 0}, {0, 0}},
        {"inside the radius", false, {20, 0}, {0, 0}, {20, 0}},
        {"following, 50 right with radius 30", false, {50, 0}, {20, 0}, {30, 0}},
        {"fixed, 50 right with radius 30", true, {50, 0}, {0, 0}, {30, 0}},
        {"following, diagonal 50", false, {-30, 40}, {-12, 16}, {-18, 24}},
        {"fixed, 200 down", true, {0, -200}, {0, 0}, {0, -30}},
    };
    InputTouch* touch = MakeTouch();
    // The table's numbers hold only for these defaults, so the test stops here if they differ.
    ASSERT_FLOAT_EQ(touch->deadZone, 1.0f);
    ASSERT_FLOAT_EQ(touch->radius, 30.0f);
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        touch->isFixed = c.isFixed;
        const Vector2 at{300, 500};
        Press(at);
        MoveTo(at + c.drag);
        EXPECT_NEAR(touch->Center().x, at.x + c.centreShift.x, 1e-3f);
        EXPECT_NEAR(touch->Center().y, at.y + c.centreShift.y, 1e-3f);
        EXPECT_NEAR(touch->Direction().x, c.direction.x, 1e-3f);
        EXPECT_NEAR(touch->Direction().y, c.direction.y, 1e-3f);
        EXPECT_TRUE(touch->Moved()) << "the finger is off the centre, dead zone or not";
        // Without the release the next row's press would not start afresh with its own centre.
        Release(at + c.drag);
    }
}

TEST_F(InputTouchTest, EventsInOrderAndTheStateAfterTheRelease) {
    InputTouch* touch = MakeTouch();
    std::string order;
    InputTouch::OnDown.Add(listener, [&] { order += "D"; });
    InputTouch::OnClicking.Add(listener, [&] {
        order += "C";
        EXPECT_NE(touch->LastPoint(), touch->TouchPoint()) << "LastPoint is still the previous frame's";
    });
    InputTouch::OnUp.Add(listener, [&] { order += "U"; });

    Press({100, 100});  // down and its first held frame
    EXPECT_EQ(touch->Center(), (Vector2{100, 100}));
    EXPECT_FALSE(touch->Moved()) << "the finger is on the centre";
    MoveTo({110, 100});
    MoveTo({120, 100});
    EXPECT_EQ(touch->LastPoint(), (Vector2{120, 100}));
    // Released 5 pixels past the last held point, so the touch point checked below shows that the
    // release position is not taken over.
    Release({125, 100});
    EXPECT_EQ(order, "DCCCU");
    EXPECT_FALSE(touch->Clicking());
    EXPECT_FALSE(touch->Moved());
    EXPECT_EQ(touch->Center(), Vector2{});
    EXPECT_EQ(touch->Direction(), Vector2{});
    EXPECT_EQ(touch->TouchPoint(), (Vector2{120, 100})) << "the touch point keeps its last held value";
    Step(3, kDt);
    EXPECT_EQ(order, "DCCCU") << "idle frames raise nothing";
}

TEST_F(InputTouchTest, ATapInsideOneFrameIsADownAndAnUp) {
    InputTouch* touch = MakeTouch();
    Input().InjectPointer(PointerAction::Down, {200, 200});
    // Both events are queued before the single step; Press and Release would each run a frame and
    // produce a hold.
    Input().InjectPointer(PointerAction::Up, {200, 200});
    Step(1, kDt);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(touch->Clicking());
}

TEST_F(InputTouchTest, ListenersOfADestroyedObjectAreNeverCalled) {
    MakeTouch();
    GameObject* other = GameObject::Create("Gone");
    int calls = 0;
    InputTouch::OnDown.Add(other, [&] { ++calls; });
    Destroy(other);
    Step(1, kDt);
    Press({200, 200});
    EXPECT_EQ(calls, 0);
    // The surviving listener was called, so the zero above is not due to a press that never
    // arrived.
    EXPECT_EQ(downs, 1);
}

// The joystick picture: registration with the stick, where the disc and knob
// go for each placement, hiding without spring, and unregistering.
#include "player/joy_stick.h"

#include "platform/ui/rect_transform.h"
#include "player/input_touch.h"
#include "player_fixture.h"

using namespace engine;
using namespace player_test;

namespace {

class JoyStickTest : public PlayerTest {
public:
    void Load(const std::string& fields) {
        LoadScene(UiObjects(JoyStickObject(fields)));
        stick = Get<JoyStick>("Stick");
        ASSERT_NE(stick, nullptr);
        background = stick->background.get();
        handle = stick->handle.get();
        ASSERT_TRUE(background && handle);
    }
    // Canvas-local point of a screen point (scale 1 on the default screen, origin at the centre).
    static Vector2 Local(Vector2 screen) { return screen - kScreenCentre; }
    bool Shown() const { return background->gameObject()->activeSelf() && handle->gameObject()->activeSelf(); }

    JoyStick* stick = nullptr;
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
};

void ExpectAt(const RectTransform* rect, Vector2 p) {
    EXPECT_NEAR(rect->anchoredPosition.x, p.x, 1e-3f) << rect->name();
    EXPECT_NEAR(rect->anchoredPosition.y, p.y, 1e-3f) << rect->name();
}

}  // namespace

TEST_F(JoyStickTest, RegistrationHandsItsRadiusAndPlacementToTheStick) {
    Load(R"("radius": 80, "joyType": 1)");
    EXPECT_TRUE(stick->Initialized());
    InputTouch* touch = stick->input();
    ASSERT_EQ(touch, InputTouch::Instance());
    EXPECT_FLOAT_EQ(touch->radius, 80.0f);
    EXPECT_TRUE(touch->isFixed);
    EXPECT_EQ(stick->rootRect(), GameObject::Find("UIRoot")->GetComponent<RectTransform>());
    EXPECT_EQ(stick->defalutPoint(), (Vector2{0, -600}));
    EXPECT_EQ(InputTouch::OnDown.Count(), 1);

    stick->Register();
    EXPECT_EQ(InputTouch::OnDown.Count(), 1) << "a second registration does nothing";
    EXPECT_EQ(InputTouch::OnClicking.Count(), 1);
    EXPECT_EQ(InputTouch::OnUp.Count(), 1);
}

TEST_F(JoyStickTest, AFollowStickIsHiddenWhenIdleAndDrawnUnderTheFinger) {
    Load(R"("radius": 100)");
    EXPECT_FALSE(Shown()) << "not pressed, no spring: hidden";
    ExpectAt(background, {0, -600});

    const Vector2 down{300, 400};
    Press(down);
    EXPECT_TRUE(Shown());
    ExpectAt(background, Local(down));
    ExpectAt(handle, Local(down));

    MoveTo(down + Vector2{60, 0});  // inside the radius: the disc stays
    ExpectAt(background, Local(down));
    ExpectAt(handle, Local(down + Vector2{60, 0}));

    MoveTo(down + Vector2{250, 0});  // beyond: the disc is dragged along, 100 behind the finger
    ExpectAt(background, Local(down + Vector2{150, 0}));
    ExpectAt(handle, Local(down + Vector2{250, 0}));

    Release(down + Vector2{250, 0});
    EXPECT_FALSE(Shown());
    ExpectAt(background, {0, -600});
    ExpectAt(handle, {0, -600});

    Press({900, 1500});  // reappears at the next press point
    EXPECT_TRUE(Shown());
    ExpectAt(background, Local({900, 1500}));
}

TEST_F(JoyStickTest, AFixedStickKeepsItsDiscAndHoldsTheKnobToItsRadius) {
    Load(R"("radius": 100, "joyType": 1)");
    const Vector2 down{300, 400};
    Press(down);
    MoveTo(down + Vector2{0, 250});
    ExpectAt(background, Local(down));
    ExpectAt(handle, Local(down + Vector2{0, 100}));
    MoveTo(down + Vector2{-30, 40});
    ExpectAt(handle, Local(down + Vector2{-30, 40}));
}

TEST_F(JoyStickTest, ASpringStickStaysVisibleAtRestAndReturnsThere) {
    Load(R"("radius": 100, "spring": true)");
    EXPECT_TRUE(Shown());
    Press({300, 400});
    MoveTo({330, 400});
    ExpectAt(handle, Local({330, 400}));
    Release({330, 400});
    EXPECT_TRUE(Shown());
    ExpectAt(background, {0, -600});
    ExpectAt(handle, {0, -600});
}

TEST_F(JoyStickTest, AStickPressStartedOnAButtonShowsNothing) {
    Load(R"("radius": 100)");
    Press(kOnButton);
    MoveTo(kOnButton + Vector2{0, 200});
    EXPECT_FALSE(Shown());
    Release(kOnButton + Vector2{0, 200});
    EXPECT_FALSE(Shown());
}

TEST_F(JoyStickTest, CancelUnregistersAndADestroyedStickIsNeverCalled) {
    Load(R"("radius": 100)");
    stick->Cancel();
    EXPECT_EQ(InputTouch::OnDown.Count(), 0);
    EXPECT_EQ(InputTouch::OnClicking.Count(), 0);
    EXPECT_EQ(InputTouch::OnUp.Count(), 0);
    EXPECT_FALSE(stick->Initialized());
    Press({300, 400});
    EXPECT_FALSE(Shown()) << "a cancelled stick no longer follows the press";
    Release({300, 400});

    // Registered again (the debug menu's joystick switch): it follows presses once more.
    stick->Register();
    EXPECT_TRUE(stick->Initialized());
    EXPECT_EQ(InputTouch::OnDown.Count(), 1);
    Press({300, 400});
    EXPECT_TRUE(Shown());
    Release({300, 400});
    stick->Cancel();

    // A second stick, destroyed: its callbacks go with it and the stick keeps working.
    JoyStick* second = Instantiate(stick->gameObject(), Vector3{}, Quaternion::identity(),
                                   GameObject::Find("UIRoot")->transform())->GetComponent<JoyStick>();
    Step(1, kDt);
    ASSERT_TRUE(second->Initialized());
    EXPECT_EQ(InputTouch::OnDown.Count(), 1);
    Destroy(second->gameObject());
    Step(1, kDt);
    EXPECT_EQ(InputTouch::OnDown.Count(), 0);
    Press({300, 400});
    EXPECT_TRUE(InputTouch::Instance()->Clicking());
}

// A quick flick: the press and the first move reach the game in one frame,
// from the mouse (xdotool mousemove 200 700 mousedown 1 mousemove 260 700)
// or a finger. The press point anchors the stick, the knob shows the finger,
// and the player walks at once.
TEST_F(JoyStickTest, AQuickFlickAnchorsAtThePressAndWalks) {
    for (const PointerSource source : {PointerSource::Mouse, PointerSource::Touch}) {
        SCOPED_TRACE(source == PointerSource::Mouse ? "mouse" : "finger");
        LoadScene(UiObjects(JoyStickObject(R"("radius": 100)")) + "," + GroundObject() + "," + HeroObject());
        stick = Get<JoyStick>("Stick");
        ASSERT_NE(stick, nullptr);
        background = stick->background.get();
        handle = stick->handle.get();
        const Vector3 start = PositionOf("Hero");

        const Vector2 down{200, 700}, flicked{260, 700};
        for (const auto& [action, at] : {std::pair{PointerAction::Down, down}, std::pair{PointerAction::Move, flicked}}) {
            PointerEvent e;
            e.source = source;
            e.action = action;
            e.position = at;
            Input().Push(e);
        }
        Step(1, kDt);
        InputTouch* touch = InputTouch::Instance();
        EXPECT_EQ(touch->Center(), down) << "the press point is the centre";
        EXPECT_EQ(touch->Direction(), (Vector2{60, 0}));
        ExpectAt(background, Local(down));
        ExpectAt(handle, Local(flicked));
        Step(20, kDt);
        EXPECT_GT(PositionOf("Hero").x - start.x, 0.5f) << "the flick walks the player to the right";
        Release(flicked);
    }
}

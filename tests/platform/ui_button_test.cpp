// Buttons under injected pointer input: clicks, the over-UI test and the
// hit test they share.
#include "support/world_fixture.h"
#include "ui_test_widgets.h"

using namespace engine;
using namespace ui_test;

namespace {

// On the default 1080x1920 screen a centred 200x100 button covers
// x 440..640, y 910..1010.
constexpr Vector2 kOnButton{540, 960};
// Shares its x with the point on the button and lies 210 outside the nearest edge at y 910, so
// only y decides the miss.
constexpr Vector2 kBeside{540, 700};

// Sets up one canvas, one event system and one button whose first listener counts clicks. Press,
// Release and Move each inject a single pointer action and run one frame, so a chain of calls
// spreads over as many frames; a test that wants two actions in one frame injects them itself. The
// counting listener holds this, so the fixture must outlive the button's clicks.
class UiButtonTest : public test_support::WorldTest {
public:
    UiButtonTest() {
        canvas = MakeCanvas();
        events = MakeEventSystem();
        button = MakeButton("Start", canvas, {0, 0});
        button->onClick.AddListener([this] { ++clicks; });
    }
    void Press(Vector2 p) {
        // Injected before the step, so the frame run here handles it and a test can check the
        // result as soon as the helper returns.
        InputOf(world).InjectPointer(PointerAction::Down, p);
        Step();
    }
    void Release(Vector2 p) {
        InputOf(world).InjectPointer(PointerAction::Up, p);
        Step();
    }
    void Move(Vector2 p) {
        InputOf(world).InjectPointer(PointerAction::Move, p);
        Step();
    }
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(UiButtonTest, PressAndReleaseOnTheButtonClicksOnce) {
    Step();
    Press(kOnButton);
    EXPECT_EQ(clicks, 0) << "a press alone is no click";
    EXPECT_TRUE(button->isPressed());
    Release(kOnButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());
    Step(5);
    EXPECT_EQ(clicks, 1) << "the release is handled once";
}

TEST_F(UiButtonTest, PressAndReleaseInsideOneFrameStillClick) {
    Step();
    InputOf(world).InjectPointer(PointerAction::Down, kOnButton);
    // Both actions wait for the same frame, so the press is never seen as held between frames and
    // must still count.
    InputOf(world).InjectPointer(PointerAction::Up, kOnButton);
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, PressOnTheButtonIsOverTheUiAndBesideItIsNot) {
    Step();
    Press(kOnButton);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverUI());
    // The press shows up both as mouse button 0 and as touch 0, and the two forms of the question
    // have to agree.
    EXPECT_TRUE(EventSystem::current()->IsPointerOverUI(Input::GetTouch(0).fingerId));
    Release(kOnButton);

    Press(kBeside);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverUI());
    EXPECT_FALSE(EventSystem::current()->IsPointerOverUI(Input::GetTouch(0).fingerId));
    Release(kBeside);
    // The one click comes from the first pair; pressing beside the button adds none.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, EdgesOfTheRectTable) {
    Step();
    struct Case {
        Vector2 p;
        bool over;
    } cases[] = {{{440, 910}, true},   {{639.9f, 1009.9f}, true}, {{640, 960}, false},
                 {{439.9f, 960}, false}, {{540, 1010}, false},     {{540, 909.9f}, false}};
    // The lower edges, 440 and 910, belong to the button and the upper ones, 640 and 1010, do not,
    // so two widgets placed side by side would not both claim the shared edge.
    for (const Case& c : cases)
        EXPECT_EQ(events->IsPointerOverUI(c.p), c.over) << c.p.x << ", " << c.p.y;
}

TEST_F(UiButtonTest, NonInteractableButtonIgnoresClicksButStillCoversTheScreen) {
    button->interactable = false;
    Step();
    Press(kOnButton);
    // Switching interaction off stops the click but not the hit, so the press still counts as over
    // the UI.
    EXPECT_TRUE(events->IsPointerOverUI());
    EXPECT_FALSE(button->isPressed());
    Release(kOnButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->currentTint(), button->disabledColor);

    // The same button must work again right away, with nothing left over from the ignored press.
    button->interactable = true;
    Press(kOnButton);
    Release(kOnButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, DisabledWhilePressedGivesNoClick) {
    Step();
    Press(kOnButton);
    // Cleared between press and release: the button has to be interactable at the release too.
    button->interactable = false;
    Release(kOnButton);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonTest, ReleaseAwayFromThePressedButtonIsNoClick) {
    Step();
    Press(kOnButton);
    Move(kBeside);
    // A click needs its press and its release on the same button. Here only the press was on it,
    // and in the last sequence below only the release.
    Release(kBeside);
    EXPECT_EQ(clicks, 0);
    // Dragging off and back on before releasing still clicks.
    Press(kOnButton);
    Move(kBeside);
    Move(kOnButton);
    Release(kOnButton);
    EXPECT_EQ(clicks, 1);
    // A press that began beside it does not click it on release over it.
    Press(kBeside);
    Move(kOnButton);
    Release(kOnButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, TextOnTheButtonClicksTheButton) {
    // The label is a child of the button and covers its middle, so the pointer meets the text
    // first.
    auto* label = MakeWidget<Text>("Label", button, {0, 0}, {150, 60});
    label->text = "START";
    Step();
    UiHit hit = events->Raycast(kOnButton);
    EXPECT_EQ(hit.object, label->gameObject());
    // The hit names the graphic that was met and, apart from it, the button above it in the
    // hierarchy that takes the click.
    EXPECT_EQ(hit.selectable, button);
    Press(kOnButton);
    Release(kOnButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, TopmostWidgetTakesTheClick) {
    // A later sibling lies over the button; a higher sorting order canvas over both.
    auto* cover = MakeButton("Cover", canvas, {0, 0}, {100, 100});
    int coverClicks = 0;
    // Counted apart from the fixture's clicks, because both buttons cover the pressed point and
    // exactly one may react.
    cover->onClick.AddListener([&] { ++coverClicks; });
    Step();
    Press(kOnButton);
    Release(kOnButton);
    EXPECT_EQ(coverClicks, 1);
    EXPECT_EQ(clicks, 0);

    Canvas* top = MakeCanvas("Top", 5);
    auto* blocker = MakeWidget<Image>("Blocker", top, {0, 0}, {1080, 1920});
    Step();
    Press(kOnButton);
    Release(kOnButton);
    EXPECT_EQ(coverClicks, 1) << "an image with no button above it swallows the press";
    // This point lies beside both buttons, but the blocker fills the whole screen and makes it
    // count as over the UI.
    EXPECT_TRUE(events->IsPointerOverUI(kBeside));

    // With the blocker out of the hit test, the press reaches the next widget down, which is the
    // cover and still not the button.
    blocker->raycastTarget = false;
    Press(kOnButton);
    Release(kOnButton);
    EXPECT_EQ(coverClicks, 2) << "a graphic that is no raycast target lets the press through";
}

TEST_F(UiButtonTest, InactiveOrDisabledWidgetsAreNotHit) {
    Step();
    // No frame is run between these changes and the checks, so the hit test has to look at the
    // current state on every call.
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(events->IsPointerOverUI(kOnButton));
    button->gameObject()->SetActive(true);
    EXPECT_TRUE(events->IsPointerOverUI(kOnButton));
    canvas->setEnabled(false);
    EXPECT_FALSE(events->IsPointerOverUI(kOnButton));
}

TEST_F(UiButtonTest, WithoutAnEventSystemNothingClicksAndNothingIsOver) {
    // Destroyed at once and not queued, so current() is already null on the next line.
    DestroyImmediate(events->gameObject());
    EXPECT_EQ(EventSystem::current(), nullptr);
    Step();
    Press(kOnButton);
    Release(kOnButton);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonTest, PressedTintWhileHeld) {
    Step();
    EXPECT_EQ(button->currentTint(), button->normalColor);
    Press(kOnButton);
    // The tint is checked while the pointer is still held; after the release it has to return to
    // normal.
    EXPECT_EQ(button->currentTint(), button->pressedColor);
    Release(kOnButton);
    EXPECT_EQ(button->currentTint(), button->normalColor);
}

TEST_F(UiButtonTest, ListenerThatThrowsIsLoggedAndOthersStillRun) {
    test_support::LogCapture log;
    int after = 0;
    // Added between two counting listeners: the fixture's runs before it and the one below after
    // it. A count of 1 in both shows that the exception stopped neither.
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    button->onClick.AddListener([&] { ++after; });
    Step();
    Press(kOnButton);
    Release(kOnButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(UiButtonTest, ListenerThatDestroysTheButtonIsSafe) {
    // Asks for the button's destruction while its own click is still being handed out. The
    // fixture's counter was added first and has already run.
    button->onClick.AddListener([this] { Destroy(button->gameObject()); });
    Step();
    Press(kOnButton);
    Release(kOnButton);
    EXPECT_EQ(clicks, 1);
    // One more frame lets the destruction take effect before the hit test is asked again.
    Step();
    EXPECT_FALSE(events->IsPointerOverUI(kOnButton));
}

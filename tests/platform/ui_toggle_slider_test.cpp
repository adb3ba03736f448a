// Toggles and sliders: value changes from clicks, drags and code.
#include "support/world_fixture.h"
#include "ui_test_widgets.h"

using namespace engine;
using namespace ui_test;

namespace {

// Toggles and sliders are changed in two ways, by injected pointer events and by setters, and
// listeners record what was reported. The fixture supplies the canvas and the event system that
// pointer input needs. Events wait until the next Step, so a test steps after injecting and before
// checking a value. Setters act at once and need no Step.
class UiValueWidgetTest : public test_support::WorldTest {
public:
    UiValueWidgetTest() {
        canvas = MakeCanvas();
        MakeEventSystem();
    }
    // Press and release each get their own Step, so the widget sees them in separate frames, as
    // with an ordinary tap.
    void Tap(Vector2 p) {
        InputOf(world).InjectPointer(PointerAction::Down, p);
        Step();
        InputOf(world).InjectPointer(PointerAction::Up, p);
        Step();
    }
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(UiValueWidgetTest, ToggleClicksReportEachNewValue) {
    auto* toggle = MakeWidget<Toggle>("Fps", canvas, {0, 0}, {100, 100});
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Step();
    ASSERT_TRUE(toggle->isOn());
    // The toggle covers x 490..590 and y 910..1010, so the screen centre hits it and (100, 100)
    // does not.
    Tap({540, 960});
    Tap({540, 960});
    Tap({100, 100});  // beside it
    // It starts on, so the first tap reports false and the second true; the tap beside it adds no
    // entry.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(UiValueWidgetTest, ToggleFromCodeNotifiesOnlyOnChange) {
    auto* toggle = MakeWidget<Toggle>("Joystick", canvas, {0, 0}, {100, 100});
    int calls = 0;
    bool last = true;
    toggle->onValueChanged.AddListener([&](bool on) {
        ++calls;
        last = on;
    });
    // The toggle is already on, so this sets the same value and must stay silent.
    toggle->setIsOn(true);
    EXPECT_EQ(calls, 0);
    toggle->setIsOn(false);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(last);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(UiValueWidgetTest, NonInteractableToggleKeepsItsValue) {
    auto* toggle = MakeWidget<Toggle>("Scale", canvas, {0, 0}, {100, 100});
    toggle->interactable = false;
    int calls = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++calls; });
    Step();
    Tap({540, 960});
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(UiValueWidgetTest, SliderClampsRoundsAndMovesItsFill) {
    auto* slider = MakeWidget<Slider>("Volume", canvas, {0, 0}, {400, 40});
    RectTransform* fill = MakeRect("Fill", slider, {0, 0}, {0, 0});
    slider->fillRect = fill;
    slider->minValue = 10;
    slider->maxValue = 20;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    struct Case {
        float set;
        float expect;
    } cases[] = {{15, 15}, {25, 20}, {-3, 10}, {std::nanf(""), 10}};
    for (const Case& c : cases) {
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expect);
    }
    // 25 is cut to the maximum 20 and -3 to the minimum 10. NaN has no place in the range, so the
    // value stays at 10 and no fourth entry appears.
    EXPECT_EQ(seen, (std::vector<float>{15, 20, 10})) << "the NaN set changes nothing";
    slider->setValue(12.5f);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.0f);
    // The fill spans from the left edge to the value's share of the range: (12.5 - 10) / (20 - 10)
    // = 0.25.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
    slider->wholeNumbers = true;
    slider->setValue(12.6f);
    // With whole numbers on, 12.6 is rounded to the nearest, 13, not cut down to 12.
    EXPECT_FLOAT_EQ(slider->value(), 13.0f);
}

TEST_F(UiValueWidgetTest, SliderFollowsAPressAndDrag) {
    // 400 wide at the centre: x 340..740.
    auto* slider = MakeWidget<Slider>("Speed", canvas, {0, 0}, {400, 40});
    float last = -1;
    slider->onValueChanged.AddListener([&](float v) { last = v; });
    Step();
    InputOf(world).InjectPointer(PointerAction::Down, {440, 960});
    Step();
    // The press alone sets the value, before any drag: (440 - 340) / 400 = 0.25.
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The pointer is also far outside the slider's height here, so the drag must stay with the
    // slider that took the press.
    InputOf(world).InjectPointer(PointerAction::Move, {2000, 100});  // far off: clamps
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    InputOf(world).InjectPointer(PointerAction::Up, {2000, 100});
    Step();
    EXPECT_FLOAT_EQ(last, 1.0f);
}

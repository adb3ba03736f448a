// Widgets from scene files: every setting by its field name, references
// between widgets, copies of templates, and errors for unknown fields.
#include "support/world_fixture.h"
#include "platform/input/screen.h"
#include "platform/ui/text_mesh.h"
#include "ui_test_widgets.h"

using namespace engine;
using namespace ui_test;

namespace {

// Loads widgets from JSON scenes written by the tests and checks the components that result. Each
// scene is stored as a resource under scenes/ and loaded by its bare name; the tests then find
// objects by path and read their fields, screen rectangles or clicks. A log capture is opened
// before each load, so errors raised while reading the file are counted. Copies made with
// Instantiate are compared with their templates to show what is carried over. Expected pixel
// values come from the canvas scale, which depends on the screen size set at that moment.
class UiSceneTest : public test_support::WorldTest {};

// Enumerations are written as numbers, and the test below pins their meaning: alignment 4 is
// MiddleCenter, anchor 7 is LowerCenter, imageType 3 is Filled and fillMethod 4 is Radial360.
// References between widgets are full paths from the scene's root, such as Canvas/Fps/Check. The
// toggle and the slider point to children that appear later in the text, so a path has to be
// resolved after the objects it names exist. Changing a name here breaks both these paths and the
// Find calls in the test.
const char* kPanelScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [
      {"type": "RectTransform"},
      {"type": "Canvas", "sortingOrder": 3, "matchWidthOrHeight": 1, "referenceResolution": [1080, 1920]}],
   "children": [
    {"name": "Start", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 100], "sizeDelta": [300, 120]},
        {"type": "Image", "color": [0.2, 0.6, 1, 1], "sprite": "btn", "atlas": "ui", "cornerRadius": 12},
        {"type": "Button", "interactable": true, "pressedColor": [0.5, 0.5, 0.5, 1], "targetGraphic": "Canvas/Start"}],
     "children": [
      {"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "START", "fontSize": 48, "alignment": 4, "color": [1, 1, 1, 1], "raycastTarget": false}]}]},
    {"name": "Fps", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 300]},
        {"type": "Toggle", "isOn": false, "graphic": "Canvas/Fps/Check"}],
     "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Progress", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [400, 40]},
        {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 4, "wholeNumbers": true, "fillRect": "Canvas/Progress/Fill"},
        {"type": "Image", "imageType": 3, "fillMethod": 4, "fillOrigin": 2, "fillAmount": 0.3, "fillClockwise": false}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]}
  ]},
  {"name": "Label3D", "components": [{"type": "TextMesh", "text": "$120", "fontSize": 20, "characterSize": 0.2, "anchor": 7}]}
]})";

}  // namespace

TEST_F(UiSceneTest, PanelSceneSetsEverySettingAndLinksWidgets) {
    WriteResource("scenes/Panel.json", kPanelScene);
    test_support::LogCapture logs;
    ASSERT_TRUE(SceneManager::LoadScene("Panel").isLoaded());
    // An unknown field is logged as an error while the scene still loads, so isLoaded alone would
    // not show that each setting was recognised.
    EXPECT_EQ(logs.Count(LogType::Error), 0);

    auto* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 1);
    GameObject* start = GameObject::Find("Canvas/Start");
    auto* image = start->GetComponent<Image>();
    auto* button = start->GetComponent<Button>();
    EXPECT_EQ(image->sprite, "btn");
    EXPECT_EQ(image->atlas, "ui");
    EXPECT_FLOAT_EQ(image->cornerRadius, 12);
    // The path in the file names an object, but the field holds a component: the reference
    // resolves to the Image on that object, here the button's own.
    EXPECT_EQ(button->targetGraphic.get(), image);
    EXPECT_EQ(button->pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    Rect r = start->GetComponent<RectTransform>()->screenRect();
    // The screen is 1080 wide at scale 1. The button is anchored at the bottom centre with its
    // pivot there, so its left edge is 540 minus half of 300, and its bottom is 100.
    EXPECT_FLOAT_EQ(r.x, 540 - 150);
    EXPECT_FLOAT_EQ(r.y, 100);
    auto* label = GameObject::Find("Canvas/Start/Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "START");
    EXPECT_EQ(label->fontSize, 48);
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(label->raycastTarget);

    auto* toggle = GameObject::Find("Canvas/Fps")->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(toggle->graphic.get(), GameObject::Find("Canvas/Fps/Check")->GetComponent<Image>());

    GameObject* progress = GameObject::Find("Canvas/Progress");
    auto* slider = progress->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 4);
    // The value 4 in the range 0 to 10 is a share of 0.4. Loading must therefore update the fill
    // rectangle, not just store the number.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.4f) << "the fill follows the loaded value";
    auto* fill = progress->GetComponent<Image>();
    EXPECT_EQ(fill->type, ImageType::Filled);
    EXPECT_EQ(fill->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(fill->fillOrigin, 2);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.3f);
    EXPECT_FALSE(fill->fillClockwise);

    auto* label3d = GameObject::Find("Label3D")->GetComponent<TextMesh>();
    EXPECT_EQ(label3d->text, "$120");
    EXPECT_EQ(label3d->anchor, TextAnchor::LowerCenter);
    EXPECT_FLOAT_EQ(label3d->lineHeight(), 0.4f);

    // The loaded UI takes clicks like a built one.
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();
    // The point lies inside the button, which spans 390 to 690 across and 100 to 220 up. The label
    // stretches over the same area, but raycastTarget is false there, so it does not catch the
    // press.
    world.GetSystem<InputSystem>().InjectPointer(PointerAction::Down, {540, 150});
    Step();
    // A click needs both press and release on the button; here they arrive in separate frames,
    // each followed by a step that handles it.
    world.GetSystem<InputSystem>().InjectPointer(PointerAction::Up, {540, 150});
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiSceneTest, UnknownWidgetFieldIsAnErrorNamingTheObject) {
    WriteResource("scenes/BadUi.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Btn", "components": [{"type": "Button", "interactible": false}]}]}]})");
    test_support::LogCapture logs;
    // The bad field does not stop the load: the scene and the button are still created.
    ASSERT_TRUE(SceneManager::LoadScene("BadUi").isLoaded());
    // The message carries the file, the object's full path, the component type and the field as
    // written, which is enough to find the typo in a large scene.
    EXPECT_TRUE(logs.Contains("scenes/BadUi.json: object 'Canvas/Btn': Button: unknown field 'interactible'"));
    // The misspelled setting said false. The real field keeps its default of true, so the value
    // was not applied under a similar name.
    EXPECT_TRUE(GameObject::Find("Canvas/Btn")->GetComponent<Button>()->interactable);
}

TEST_F(UiSceneTest, CopiesOfAListItemKeepSettingsButNotListeners) {
    Canvas* canvas = MakeCanvas();
    MakeEventSystem();
    Button* item = MakeButton("LevelItem", canvas, {0, 0});
    auto* text = MakeWidget<Text>("Txt", item, {0, 0}, {100, 40});
    text->text = "Level 1";
    int originalClicks = 0;
    item->onClick.AddListener([&] { ++originalClicks; });
    // The template is switched off before copying, as a list would do with its sample item.
    item->gameObject()->SetActive(false);

    GameObject* copy = Instantiate(item->gameObject(), canvas->transform());
    // The copy comes from an inactive template, so it is switched on explicitly before it is
    // expected to take clicks.
    copy->SetActive(true);
    auto* copyButton = copy->GetComponent<Button>();
    // An assertion rather than an expectation, because the lines below dereference the pointer.
    ASSERT_NE(copyButton, nullptr);
    EXPECT_EQ(copyButton->onClick.listenerCount(), 0) << "listeners are added in code, per copy";
    EXPECT_EQ(copy->transform()->Find("Txt")->GetComponent<Text>()->text, "Level 1");
    int copyClicks = 0;
    copyButton->onClick.AddListener([&] { ++copyClicks; });
    Step();
    // This is the centre of the 1080 by 1920 screen, where the template and its copy overlap, so
    // the template's zero count means something. Press and release come in the same frame here and
    // still make one click.
    world.GetSystem<InputSystem>().InjectPointer(PointerAction::Down, {540, 960});
    world.GetSystem<InputSystem>().InjectPointer(PointerAction::Up, {540, 960});
    Step();
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(originalClicks, 0) << "the inactive template takes no clicks";
}

// A widget's landscape placement names only what differs; the rest is the
// upright one. It takes over on a wide screen only, copies keep it, and a
// widget without one follows what code writes into it either way.
TEST_F(UiSceneTest, LandscapePlacementTakesOverSidewaysNamingOnlyWhatDiffers) {
    // The landscape block of Card leaves out anchoredPosition and sizeDelta, so those come from
    // the upright placement, and it adds a scale that the upright one does not name. Plain has no
    // such block and serves as the control.
    WriteResource("scenes/Turn.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Card", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
             "anchoredPosition": [0, 100], "sizeDelta": [400, 200],
             "landscape": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "scale": [0.5, 0.5]}}],
         "children": [{"name": "Btn", "components": [{"type": "RectTransform", "sizeDelta": [100, 40]}]}]},
        {"name": "Plain", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}]}]}]})");
    test_support::LogCapture logs;
    ASSERT_TRUE(SceneManager::LoadScene("Turn").isLoaded());
    EXPECT_EQ(logs.Count(LogType::Error), 0);
    GameObject* card = GameObject::Find("Canvas/Card");
    // Copied before the screen size is set, so the copy must carry the landscape settings
    // themselves and not just a placement already worked out.
    GameObject* copy = Instantiate(card, GameObject::Find("Canvas")->transform());
    auto* plain = GameObject::Find("Canvas/Plain")->GetComponent<RectTransform>();
    plain->anchoredPosition = {50, 0};  // moved by code

    // Upright, the 400x200 card is 200x100 pixels: x = 270 - 100 = 170 and y = 100 * 0.5 = 50. Its
    // button is centred on it, so x = 170 + 100 - 25 = 245. Sideways, the card's pivot is the
    // bottom right corner at (1700, 100), and the scale of 0.5 halves it to 200x100, so x = 1500.
    // The button shrinks with it to 50x20 about the card's centre (1600, 150), giving (1575, 140).
    struct Case {
        int w, h;
        Rect card, btn, plain;
    } cases[] = {
        // Upright 540x960: scale 0.5, the card at the bottom centre.
        {540, 960, {170, 50, 200, 100}, {245, 90, 50, 20}, {270 + 25 - 25, 480 - 25, 50, 50}},
        // Sideways 1700x1000: scale 1; bottom right, half size; the copy too.
        {1700, 1000, {1500, 100, 200, 100}, {1575, 140, 50, 20}, {850 + 50 - 50, 500 - 50, 100, 100}},
    };
    for (const Case& c : cases) {
        // No frame is stepped after the size changes, so screenRect has to give the placement for
        // the new size by itself.
        Screen::SetSize(c.w, c.h);
        for (GameObject* go : {card, copy}) {
            const Rect r = go->GetComponent<RectTransform>()->screenRect();
            // Looked up from each card's own transform, because both cards have a child called Btn
            // and the copy's must be checked too.
            const Rect b = go->transform()->Find("Btn")->GetComponent<RectTransform>()->screenRect();
            EXPECT_NEAR(r.x, c.card.x, 1e-3f) << c.w;
            EXPECT_NEAR(r.y, c.card.y, 1e-3f) << c.w;
            EXPECT_NEAR(r.width, c.card.width, 1e-3f) << c.w;
            EXPECT_NEAR(r.height, c.card.height, 1e-3f) << c.w;
            EXPECT_NEAR(b.x, c.btn.x, 1e-3f) << c.w;
            EXPECT_NEAR(b.y, c.btn.y, 1e-3f) << c.w;
            EXPECT_NEAR(b.width, c.btn.width, 1e-3f) << c.w;
        }
        // Plain keeps the offset of 50 units written by code in both orientations: 25 pixels at
        // scale 0.5 and 50 at scale 1.
        const Rect p = plain->screenRect();
        EXPECT_NEAR(p.x, c.plain.x, 1e-3f) << c.w;
        EXPECT_NEAR(p.width, c.plain.width, 1e-3f) << c.w;
    }
    // Writing to anchoredPosition and turning the screen do not give a widget a landscape
    // placement; the flag is set for the copy because its source had one.
    EXPECT_FALSE(plain->hasLandscape);
    EXPECT_TRUE(copy->GetComponent<RectTransform>()->hasLandscape);
}

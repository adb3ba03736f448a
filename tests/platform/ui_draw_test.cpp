// Widgets drawn into an ImGui draw list without a window: what is drawn,
// where, and what is left out.
#include <imgui.h>

#include <cmath>

#include "support/world_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/render_camera.h"
#include "platform/render/gui.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_system.h"
#include "ui_test_widgets.h"

using namespace engine;
using namespace ui_test;

namespace {

// Widgets are built in the test world, drawn once into ImGui's overlay list, and judged by the
// vertices that land there: four to a plain quad, in paint order. Draw() opens a frame and leaves
// it open so that its list can still be read. A test that draws again must therefore call
// Gui::EndFrame() first, and must fetch the list anew, since ImGui refills it for each frame. The
// destructor closes whatever frame the test left open.
class UiDrawTest : public test_support::WorldTest {
public:
    UiDrawTest() {
        Gui::Init();
        canvas = MakeCanvas();
    }
    // The check is needed because some tests never call Draw() and so have no frame to end.
    ~UiDrawTest() override {
        if (Gui::inFrame()) Gui::EndFrame();
    }
    // Draws the UI once; returns the overlay list.
    ImDrawList* Draw() {
        // At 1080x1920 the test canvas has a scale of 1, so sizes in canvas units can be compared
        // directly with vertex distances in pixels.
        Gui::NewFrame(1080, 1920, 1.0f / 60.0f);
        ImDrawList* list = Gui::OverlayDrawList();
        world.GetSystem<UiSystem>().Draw(list, 1080, 1920);
        return list;
    }
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(UiDrawTest, ImageInTheBottomLeftCornerDrawsFlippedIntoDrawListSpace) {
    auto* img = MakeWidget<Image>("Corner", canvas, {0, 0}, {100, 50});
    // MakeWidget anchors at the parent's centre. Moving anchors and pivot to (0, 0) makes the rect
    // span x 0..100 and y 0..50 from the screen's bottom-left corner.
    img->GetComponent<RectTransform>()->SetAnchorsAndPivot({0, 0});
    img->color = Color{1, 0, 0, 1};
    ImDrawList* list = Draw();
    ASSERT_EQ(list->VtxBuffer.Size, 4);
    // Vertices 0 and 2 are opposite corners of the quad, so the two give its whole extent.
    ImVec2 tl = list->VtxBuffer[0].pos, br = list->VtxBuffer[2].pos;
    EXPECT_FLOAT_EQ(tl.x, 0);
    // UI y grows upwards from the bottom, draw list y downwards from the top: the top edge at 50
    // becomes 1920 - 50 = 1870, and the bottom edge at 0 becomes 1920.
    EXPECT_FLOAT_EQ(tl.y, 1870);
    EXPECT_FLOAT_EQ(br.x, 100);
    EXPECT_FLOAT_EQ(br.y, 1920);
    EXPECT_EQ(list->VtxBuffer[0].col, PackColor(Color{1, 0, 0, 1}));
}

// Each widget here has its own reason to draw nothing: an inactive object, a fill of zero, a clear
// colour, a text without characters, and the check mark of a toggle that is off. One shared count
// of zero covers them together.
TEST_F(UiDrawTest, HiddenEmptyAndTransparentThingsDrawNothing) {
    auto* hidden = MakeWidget<Image>("Hidden", canvas, {0, 0}, {10, 10});
    hidden->gameObject()->SetActive(false);
    auto* empty = MakeWidget<Image>("Empty", canvas, {0, 0}, {10, 10});
    empty->type = ImageType::Filled;
    empty->fillAmount = 0;
    MakeWidget<Image>("Clear", canvas, {0, 0}, {10, 10})->color = Color::clear();
    MakeWidget<Text>("NoText", canvas, {0, 0}, {10, 10});
    auto* toggle = MakeWidget<Toggle>("Off", canvas, {0, 0}, {10, 10});
    auto* check = MakeWidget<Image>("Check", toggle, {0, 0}, {10, 10});
    toggle->graphic = check;
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(Draw()->VtxBuffer.Size, 0);
    Gui::EndFrame();
    // Only the toggle changes between the two draws, so the four new vertices must be the check
    // mark's quad.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(Draw()->VtxBuffer.Size, 4) << "the check mark shows while on";
}

TEST_F(UiDrawTest, FillsTextAndTintsReachTheList) {
    auto* bar = MakeWidget<Image>("Bar", canvas, {0, 0}, {400, 40});
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.5f;
    ImDrawList* list = Draw();
    ASSERT_EQ(list->VtxBuffer.Size, 4);
    // Half of the 400 unit width is 200. Taking the difference of two corners keeps the check
    // independent of where the bar sits.
    EXPECT_FLOAT_EQ(list->VtxBuffer[2].pos.x - list->VtxBuffer[0].pos.x, 200);
    Gui::EndFrame();

    bar->fillMethod = FillMethod::Radial360;
    // A half turn around the centre is a polygon rather than one quad. Only a lower bound is
    // checked, so the way it is cut into triangles may change.
    EXPECT_GT(Draw()->VtxBuffer.Size, 4);
    Gui::EndFrame();

    // The bar has to be gone before the next draw, or its vertices would be counted with the
    // label's.
    DestroyImmediate(bar->gameObject());
    auto* label = MakeWidget<Text>("Price", canvas, {0, 0}, {400, 80});
    label->text = "AB\nC";
    // A, B and C give 3 x 4 = 12 vertices; the line break moves the pen but adds no quad.
    EXPECT_EQ(Draw()->VtxBuffer.Size, 12) << "one quad per glyph";
    Gui::EndFrame();

    DestroyImmediate(label->gameObject());
    Button* b = MakeButton("Buy", canvas, {0, 0});
    b->interactable = false;
    list = Draw();
    ASSERT_EQ(list->VtxBuffer.Size, 4);
    // No Step runs between the change and the draw, so the disabled tint must already apply in the
    // very next frame.
    EXPECT_EQ(list->VtxBuffer[0].col, PackColor(b->disabledColor));
}

TEST_F(UiDrawTest, ALabelsOutlineRingsItsGlyphsInTheOutlineColourBeneathThem) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->setTag("MainCamera");
    // The label stays at the origin, so the camera is moved back along z to have it in front.
    camObj->transform()->setPosition({0, 0, -10});
    camObj->AddComponent<Camera>();
    auto* label = GameObject::Create("Price")->AddComponent<TextMesh>();
    label->text = "88";
    label->characterSize = 1.0f;
    label->outlineColor = Color{0, 0, 0.5f, 1};
    ImDrawList* list = Draw();
    // Eight ring copies of the two glyphs first, then the glyphs themselves on top.
    ASSERT_EQ(list->VtxBuffer.Size, 9 * 8);
    // The bounds start inverted, so the first vertex seen replaces both ends.
    float ringMinX = 1e9f, ringMaxX = -1e9f, glyphMinX = 1e9f, glyphMaxX = -1e9f;
    for (int i = 0; i < list->VtxBuffer.Size; ++i) {
        const ImDrawVert& v = list->VtxBuffer[i];
        // Two glyphs are 8 vertices, so the eight ring copies fill indices 0 to 63 and the glyphs
        // themselves 64 to 71. Later vertices paint over earlier ones, which puts the ring
        // beneath.
        const bool ring = i < 8 * 8;
        EXPECT_EQ(v.col, PackColor(ring ? label->outlineColor : label->color)) << i;
        float& lo = ring ? ringMinX : glyphMinX;
        float& hi = ring ? ringMaxX : glyphMaxX;
        lo = std::min(lo, v.pos.x);
        hi = std::max(hi, v.pos.x);
    }
    // The margin of one pixel on each side asks for a real offset, which rounding alone could not
    // give.
    EXPECT_LT(ringMinX, glyphMinX - 1) << "the ring reaches past the glyphs";
    EXPECT_GT(ringMaxX, glyphMaxX + 1);
}

TEST_F(UiDrawTest, HigherSortingOrderDrawsLater) {
    Canvas* top = MakeCanvas("Top", 1);
    // The image that belongs on top is created first, so the order in which the images were made
    // would give the opposite result.
    MakeWidget<Image>("Over", top, {0, 0}, {10, 10})->color = Color{0, 1, 0, 1};
    MakeWidget<Image>("Under", canvas, {0, 0}, {10, 10})->color = Color{0, 0, 1, 1};
    ImDrawList* list = Draw();
    ASSERT_EQ(list->VtxBuffer.Size, 8);
    // Vertices 0 to 3 come from the canvas of order 0 and 4 to 7 from the one of order 1, which
    // therefore covers it.
    EXPECT_EQ(list->VtxBuffer[0].col, PackColor(Color{0, 0, 1, 1}));
    EXPECT_EQ(list->VtxBuffer[4].col, PackColor(Color{0, 1, 0, 1}));
}

TEST_F(UiDrawTest, HeadlessDrawPhaseDrawsNothingAndNeedsNoFrame) {
    MakeWidget<Image>("Any", canvas, {0, 0}, {10, 10});
    Step(2);  // the Draw phase runs with no ImGui frame open
    EXPECT_FALSE(Gui::inFrame());
}

TEST_F(UiDrawTest, LabelsAndWorldCanvasesDrawThroughTheMainCamera) {
    auto* label = GameObject::Create("Price")->AddComponent<TextMesh>();
    label->text = "88";
    EXPECT_EQ(Draw()->VtxBuffer.Size, 0) << "no camera, no 3D labels";
    Gui::EndFrame();

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform()->setPosition({0, 0, -10});
    camObj->AddComponent<Camera>();
    label->outlineWidth = 0;  // the glyphs alone
    ImDrawList* list = Draw();
    ASSERT_EQ(list->VtxBuffer.Size, 8);
    // Centred on the screen centre, where the label's position projects.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const ImDrawVert& v : list->VtxBuffer) {
        minX = std::min(minX, v.pos.x);
        maxX = std::max(maxX, v.pos.x);
        minY = std::min(minY, v.pos.y);
        maxY = std::max(maxY, v.pos.y);
    }
    EXPECT_NEAR((minX + maxX) / 2, 540, 3);
    EXPECT_NEAR((minY + maxY) / 2, 960, 12);
    Gui::EndFrame();

    // The label is hidden so that only the sign's vertices are left to measure.
    label->gameObject()->SetActive(false);
    GameObject* plane = GameObject::Create("Sign");
    // A world-space canvas is sized in world units, so this sign is 2 units wide and 1 high.
    plane->AddComponent<RectTransform>()->sizeDelta = {2, 1};
    plane->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    MakeWidget<Image>("Board", plane->GetComponent<Canvas>(), {0, 0}, {2, 1});
    list = Draw();
    ASSERT_GT(list->VtxBuffer.Size, 0) << "a quad on the sign's plane";
    minX = 1e9f, maxX = -1e9f;
    for (const ImDrawVert& v : list->VtxBuffer) {
        minX = std::min(minX, v.pos.x);
        maxX = std::max(maxX, v.pos.x);
    }
    EXPECT_NEAR((minX + maxX) / 2, 540, 1);
    // A width above 50 pixels shows that the 2 units went through the camera's projection and were
    // not taken as 2 pixels.
    EXPECT_GT(maxX - minX, 50);
    Vector2 local;
    RenderCamera cam = camObj->GetComponent<Camera>()->ToRenderCamera();
    // The sign lies in the world, so the conversion needs the camera to carry the screen point
    // onto its plane. The screen centre meets the sign at its pivot, local (0, 0).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(plane->GetComponent<RectTransform>(),
                                                                         {540, 960}, &cam, local));
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    EXPECT_FALSE(UiRaycaster::Raycast({540, 960})) << "world-space canvases take no pointer";
}

// A label's floor on its screen size: far away it keeps that share of the
// screen's height; near, where it is bigger anyway, its own size.
TEST_F(UiDrawTest, LabelNeverShrinksBelowItsShareOfTheScreen) {
    auto* label = GameObject::Create("Price")->AddComponent<TextMesh>();
    label->fontSize = 10;
    label->characterSize = 0.4f;  // 0.4 units a line
    label->minScreenLineHeight = 0.02f;
    RenderCamera camera;
    camera.fieldOfView = 45.0f;
    Vector2 at;
    float px = 0.0f;
    struct Case {
        float distance;
        float expected;  // line height in pixels on a 540x960 screen
    };
    // Half the screen, 480 pixels, spans 10 x tan(22.5 degrees) = 4.14 units at distance 10, so
    // one unit is about 115.9 pixels.
    const float perUnitAt10 = 480.0f / (10.0f * std::tan(22.5f * 3.14159265f / 180.0f));
    // At distance 10 the line is 0.4 x 115.9 = 46.4 pixels, above the floor of 0.02 x 960 = 19.2,
    // and keeps its own size. At 60 it would be only 7.7 pixels, so the floor decides.
    for (const Case c : {Case{10.0f, 0.4f * perUnitAt10}, Case{60.0f, 0.02f * 960.0f}}) {
        label->transform()->setPosition({0, 0, c.distance});
        ASSERT_TRUE(label->ScreenPlacement(camera, 540, 960, at, px));
        EXPECT_NEAR(px, c.expected, 0.05f) << "at " << c.distance;
        EXPECT_NEAR(at.y, 480.0f, 0.01f) << "the floor does not move it";
    }
    // The label is still at distance 60 from the last case, where its own size is below the old
    // floor.
    label->minScreenLineHeight = 0.0f;
    ASSERT_TRUE(label->ScreenPlacement(camera, 540, 960, at, px));
    EXPECT_LT(px, 0.02f * 960.0f) << "without a floor it shrinks with distance";
}

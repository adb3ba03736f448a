// Widgets drawn into an ImGui draw list without a window: what is drawn,
// where, and what is left out.
#include <imgui.h>

#include "support/world_fixture.h"
#include "platform/render/gui.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_system.h"
#include "ui_test_widgets.h"

using namespace engine;
using namespace ui_test;

namespace {

class UiDrawTest : public test_support::WorldTest {
public:
    UiDrawTest() {
        Gui::Init();
        canvas = MakeCanvas();
    }
    ~UiDrawTest() override {
        if (Gui::inFrame()) Gui::EndFrame();
    }
    // Draws the UI once; returns the overlay list.
    ImDrawList* Draw() {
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
    img->GetComponent<RectTransform>()->SetAnchorsAndPivot({0, 0});
    img->color = Color{1, 0, 0, 1};
    ImDrawList* list = Draw();
    ASSERT_EQ(list->VtxBuffer.Size, 4);
    ImVec2 tl = list->VtxBuffer[0].pos, br = list->VtxBuffer[2].pos;
    EXPECT_FLOAT_EQ(tl.x, 0);
    EXPECT_FLOAT_EQ(tl.y, 1870);
    EXPECT_FLOAT_EQ(br.x, 100);
    EXPECT_FLOAT_EQ(br.y, 1920);
    EXPECT_EQ(list->VtxBuffer[0].col, PackColor(Color{1, 0, 0, 1}));
}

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
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(Draw()->VtxBuffer.Size, 4) << "the check mark shows while on";
}

TEST_F(UiDrawTest, FillsTextAndTintsReachTheList) {
    auto* bar = MakeWidget<Image>("Bar", canvas, {0, 0}, {400, 40});
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.5f;
    ImDrawList* list = Draw();
    ASSERT_EQ(list->VtxBuffer.Size, 4);
    EXPECT_FLOAT_EQ(list->VtxBuffer[2].pos.x - list->VtxBuffer[0].pos.x, 200);
    Gui::EndFrame();

    bar->fillMethod = FillMethod::Radial360;
    EXPECT_GT(Draw()->VtxBuffer.Size, 4);
    Gui::EndFrame();

    DestroyImmediate(bar->gameObject());
    auto* label = MakeWidget<Text>("Price", canvas, {0, 0}, {400, 80});
    label->text = "AB\nC";
    EXPECT_EQ(Draw()->VtxBuffer.Size, 12) << "one quad per glyph";
    Gui::EndFrame();

    DestroyImmediate(label->gameObject());
    Button* b = MakeButton("Buy", canvas, {0, 0});
    b->interactable = false;
    list = Draw();
    ASSERT_EQ(list->VtxBuffer.Size, 4);
    EXPECT_EQ(list->VtxBuffer[0].col, PackColor(b->disabledColor));
}

TEST_F(UiDrawTest, HigherSortingOrderDrawsLater) {
    Canvas* top = MakeCanvas("Top", 1);
    MakeWidget<Image>("Over", top, {0, 0}, {10, 10})->color = Color{0, 1, 0, 1};
    MakeWidget<Image>("Under", canvas, {0, 0}, {10, 10})->color = Color{0, 0, 1, 1};
    ImDrawList* list = Draw();
    ASSERT_EQ(list->VtxBuffer.Size, 8);
    EXPECT_EQ(list->VtxBuffer[0].col, PackColor(Color{0, 0, 1, 1}));
    EXPECT_EQ(list->VtxBuffer[4].col, PackColor(Color{0, 1, 0, 1}));
}

TEST_F(UiDrawTest, HeadlessDrawPhaseDrawsNothingAndNeedsNoFrame) {
    MakeWidget<Image>("Any", canvas, {0, 0}, {10, 10});
    Step(2);  // the Draw phase runs with no ImGui frame open
    EXPECT_FALSE(Gui::inFrame());
}

// Canvas scaling, anchors and screen-to-rect conversions.
#include "support/world_fixture.h"
#include "platform/input/screen.h"
#include "platform/ui/rect_transform_utility.h"
#include "ui_test_widgets.h"

using namespace engine;
using namespace ui_test;

namespace {

class UiLayoutTest : public test_support::WorldTest {};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace

TEST_F(UiLayoutTest, CornerWidgetStaysInItsCornerAtBothWindowSizes) {
    Canvas* canvas = MakeCanvas();
    RectTransform* coin = MakeRect("Coins", canvas, {-20, -20}, {200, 80});
    coin->SetAnchorsAndPivot({1, 1});  // top-right corner
    coin->anchoredPosition = {-20, -20};
    struct Case {
        int w, h;
        float scale;
    } cases[] = {{540, 960, 0.5f}, {1080, 1920, 1.0f}};
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        Rect r = coin->screenRect();
        // 20 canvas units from the top and right edges, 200x80 units big.
        ExpectRect(r, c.w - 220 * c.scale, c.h - 100 * c.scale, 200 * c.scale, 80 * c.scale);
    }
}

TEST_F(UiLayoutTest, ScaleFollowsWidthHeightOrABlend) {
    Canvas* canvas = MakeCanvas();
    struct Case {
        float match;
        float expect;
    } cases[] = {{0.0f, 0.5f}, {1.0f, 1.0f}, {0.5f, 0.70710678f}, {-4.0f, 0.5f}, {9.0f, 1.0f}};
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactorFor(540, 1920), c.expect, 1e-5f) << c.match;
    }
    canvas->referenceResolution = {0, -5};  // nonsense falls back to 1080x1920
    canvas->matchWidthOrHeight = 0;
    EXPECT_NEAR(canvas->ScaleFactorFor(1080, 1920), 1.0f, 1e-6f);
}

TEST_F(UiLayoutTest, StretchedChildrenFollowTheirParentsMarginsAndScale) {
    Screen::SetSize(540, 960);  // scale 0.5
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {0, 0});
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 0.5f};
    panel->sizeDelta = {-100, -100};  // 50 units of margin each side
    ExpectRect(panel->screenRect(), 25, 25, 490, 430);
    RectTransform* bar = MakeRect("Bar", panel, {0, 0}, {0, 0});
    bar->Stretch();
    ExpectRect(bar->screenRect(), 25, 25, 490, 430);
    // Scale of the panel scales it and its children about its pivot (the centre).
    panel->transform()->setLocalScale({2, 2, 1});
    ExpectRect(panel->screenRect(), 25 - 245, 25 - 215, 980, 860);
    ExpectRect(bar->screenRect(), 25 - 245, 25 - 215, 980, 860);
    RectTransform* icon = MakeRect("Icon", panel, {10, 0}, {20, 20});
    // 10 units right of the panel's centre; the panel's units are 0.5 x 2 = 1 pixel.
    ExpectRect(icon->screenRect(), 270, 230, 20, 20);
    EXPECT_NEAR(icon->rect().width, 20, 1e-4f);
    EXPECT_NEAR(icon->rect().x, -10, 1e-4f);
}

TEST_F(UiLayoutTest, ScreenPointToLocalPointAndBack) {
    Screen::SetSize(540, 960);
    Canvas* canvas = MakeCanvas();
    auto* root = canvas->GetComponent<RectTransform>();
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(root, {370, 480}, nullptr, local));
    // The canvas pivot is the screen centre (270, 480); 100 px are 200 canvas units.
    EXPECT_NEAR(local.x, 200, 1e-4f);
    EXPECT_NEAR(local.y, 0, 1e-4f);
    // A child anchored at that pivot placed at the local point sits under the finger.
    RectTransform* knob = MakeRect("Knob", canvas, local, {50, 50});
    Rect r = knob->screenRect();
    EXPECT_NEAR(r.x + r.width / 2, 370, 1e-3f);
    EXPECT_NEAR(r.y + r.height / 2, 480, 1e-3f);
    Vector2 back = RectTransformUtility::LocalPointToScreenPoint(root, local);
    EXPECT_NEAR(back.x, 370, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(knob, {370, 480}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(knob, {300, 480}));
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(nullptr, {0, 0}, nullptr, local));
}

TEST_F(UiLayoutTest, WidgetsWithoutACanvasLayOutOnTheBareScreen) {
    GameObject* go = GameObject::Create("Loose");
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorsAndPivot({0, 0});
    rt->sizeDelta = {10, 10};
    ExpectRect(rt->screenRect(), 0, 0, 10, 10);
}

// Upright the scale is the width's share of 1080; sideways the largest that
// keeps the 1700x1000 landscape reference in view (a square counts as upright).
TEST_F(UiLayoutTest, ScaleUprightFollowsTheWidthSidewaysFitsTheLandscapeReference) {
    Canvas* canvas = MakeCanvas();
    struct Case {
        float w, h, scale;
        bool landscape;
    } cases[] = {
        {1080, 1920, 1.0f, false},          {390, 844, 390.0f / 1080, false}, {500, 500, 500.0f / 1080, false},
        {844, 390, 0.39f, true},            {667, 375, 0.375f, true},         {1024, 768, 1024.0f / 1700, true},
        {1920, 1080, 1.08f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvas->IsLandscape(c.w, c.h), c.landscape) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas->ScaleFactorFor(c.w, c.h), c.scale, 1e-5f) << c.w << "x" << c.h;
    }
    canvas->landscapeReferenceResolution = {0, 0};  // none: the upright rule everywhere
    EXPECT_FALSE(canvas->IsLandscape(844, 390));
    EXPECT_NEAR(canvas->ScaleFactorFor(844, 390), 844.0f / 1080, 1e-5f);
}

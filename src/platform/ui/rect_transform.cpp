/*
 * Resolves a widget's rectangle by climbing the parents to a root canvas, or to the bare screen,
 * and then working each level out from its parent's UiLayout on the way back down. That struct
 * carries what children need: the rect, the units accumulated so far, the canvas and the landscape
 * flag, which is decided once at the root. Nothing is cached, so each query repeats the climb.
 */
#include "platform/ui/rect_transform.h"

#include "platform/game_object.h"
#include "platform/input/screen.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"
#include "platform/ui/canvas.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform);

namespace {

GameObject* ParentObject(const GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// Starting layout for the recursion. A world-space canvas puts its pivot at the origin: size 200
// by 100 with pivot 0.5, 0.5 gives a rect from -100, -50 to 100, 50.
UiLayout RootLayout(Canvas* canvas, const RectTransform* rt) {
    UiLayout l;
    l.canvas = canvas;
    if (canvas && canvas->renderMode == RenderMode::WorldSpace) {
        // The plane's own units; the drawing maps them into the world.
        Vector2 size = rt ? rt->sizeDelta : Vector2{100, 100};
        Vector2 pv = rt ? rt->pivot : Vector2{0.5f, 0.5f};
        l.worldSpace = true;
        l.rect = Rect(-pv.x * size.x, -pv.y * size.y, size.x, size.y);
        l.pivot = {0, 0};
        return l;
    }
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    float s = canvas ? canvas->ScaleFactorFor(w, h) : 1.0f;
    l.landscape = canvas && canvas->IsLandscape(w, h);
    l.rect = Rect(0, 0, w, h);
    Vector2 pv = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    l.pivot = {w * pv.x, h * pv.y};
    // The rect stays in pixels and only the units are scaled, so at s = 2 a child's sizeDelta of
    // 100 covers 200 pixels.
    l.unitScale = {s, s};
    return l;
}

}  // namespace

UiLayout RectTransform::LayoutOf(const GameObject* go) {
    if (!go) return {};
    const RectTransform* rt = go->GetComponent<RectTransform>();
    Canvas* canvas = go->GetComponent<Canvas>();
    // A canvas nested under another falls through and is placed like any other widget.
    if (canvas && canvas->isRootCanvas()) return RootLayout(canvas, rt);
    GameObject* parent = ParentObject(go);
    // With no canvas above, widgets lay out on the bare screen, one unit a pixel.
    UiLayout p = parent ? LayoutOf(parent) : RootLayout(nullptr, nullptr);
    if (!rt) return p;  // fills the parent

    const RectPlacement at = rt->Placement(p.landscape);
    // Both scales apply to this rect and, through unitScale below, to its descendants.
    Vector2 scale{go->transform()->localScale().x * at.scale.x, go->transform()->localScale().y * at.scale.y};
    Vector2 aMin{p.rect.x + at.anchorMin.x * p.rect.width, p.rect.y + at.anchorMin.y * p.rect.height};
    Vector2 aMax{p.rect.x + at.anchorMax.x * p.rect.width, p.rect.y + at.anchorMax.y * p.rect.height};
    Vector2 span = aMax - aMin;
    // Only sizeDelta is in parent units; span is already in layout space. Parent 800 wide from x =
    // 0, anchors 0.25 and 0.75, sizeDelta -20, unitScale 2, scale 1: 400 - 40 = 360.
    Vector2 size{(span.x + at.sizeDelta.x * p.unitScale.x) * scale.x, (span.y + at.sizeDelta.y * p.unitScale.y) * scale.y};
    // Leaves out this widget's own scale, so scaling grows the rect about a fixed point.
    // Continuing the example with pivot 0.5 and anchoredPosition 10: 200 + 200 + 20 = 420, and the
    // rect starts at 420 - 180 = 240.
    Vector2 pivotPoint{aMin.x + span.x * at.pivot.x + at.anchoredPosition.x * p.unitScale.x,
                       aMin.y + span.y * at.pivot.y + at.anchoredPosition.y * p.unitScale.y};
    UiLayout l;
    l.canvas = p.canvas;
    l.worldSpace = p.worldSpace;
    l.landscape = p.landscape;
    l.pivot = pivotPoint;
    l.rect = Rect(pivotPoint.x - size.x * at.pivot.x, pivotPoint.y - size.y * at.pivot.y, size.x, size.y);
    l.unitScale = {p.unitScale.x * scale.x, p.unitScale.y * scale.y};
    return l;
}

RectPlacement RectTransform::Placement(bool landscapeScreen) const {
    if (landscapeScreen && hasLandscape) return landscape;
    return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, {1.0f, 1.0f}};
}

UiLayout RectTransform::layout() const { return LayoutOf(gameObject()); }

Rect RectTransform::rect() const {
    UiLayout l = layout();
    // Divides the accumulated scale back out; a zero scale yields size 0 instead of a division by
    // zero.
    float w = l.unitScale.x != 0 ? l.rect.width / l.unitScale.x : 0;
    float h = l.unitScale.y != 0 ? l.rect.height / l.unitScale.y : 0;
    // Must be the pivot of the same placement that LayoutOf used, hence the flag from the layout.
    const Vector2 pv = Placement(l.landscape).pivot;
    return Rect(-pv.x * w, -pv.y * h, w, h);
}

void RectTransform::SetAnchorsAndPivot(Vector2 corner) {
    anchorMin = anchorMax = pivot = corner;
}

void RectTransform::Stretch() {
    // The pivot is kept: with a full span and no offset, the rect covers the parent whatever the
    // pivot, as long as the scale is 1.
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

void RectTransform::Reflect(Reflector& r) {
    r.Field("anchorMin", anchorMin);
    r.Field("anchorMax", anchorMax);
    r.Field("pivot", pivot);
    r.Field("anchoredPosition", anchoredPosition);
    r.Field("sizeDelta", sizeDelta);
    // Read: what the landscape placement does not name stays as upright.
    if (r.IsReading()) {
        hasLandscape = false;
        // Has to follow the reads above, since it copies the values they just loaded; scale
        // restarts at 1.
        landscape = Placement(false);
    }
    // Writing enters the struct only when a landscape placement exists. Reading always tries, and
    // hasLandscape turns true only if the struct is found.
    if ((r.IsReading() || hasLandscape) && r.BeginStruct("landscape")) {
        landscape.Reflect(r);
        r.EndStruct();
        hasLandscape = true;
    }
}

void RectPlacement::Reflect(Reflector& r) {
    r.Field("anchorMin", anchorMin);
    r.Field("anchorMax", anchorMax);
    r.Field("pivot", pivot);
    r.Field("anchoredPosition", anchoredPosition);
    r.Field("sizeDelta", sizeDelta);
    r.Field("scale", scale);
}

}  // namespace engine

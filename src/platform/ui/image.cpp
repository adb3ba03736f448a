/*
 * Paints a rectangle of sprite or colour, whole or cut down to a fraction of itself. Draw tints
 * the colour, looks up the sprite, then takes one of three routes: the whole rect, a strip from
 * LinearFillPart, or a fan of triangles around the centre from RadialFillPolygon. Both shape
 * helpers are static, so their result depends on their arguments alone.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect.h"
#include "platform/type_registry.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_sprite.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);

namespace {

// The point where a ray from the centre at `angle` (radians, 0 = +x, counter-
// clockwise) leaves the rect.
Vector2 RimPoint(const Rect& r, float angle) {
    Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    float dx = std::cos(angle), dy = std::sin(angle);
    float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // A ray nearly parallel to a pair of sides gets a huge distance instead of a division by
    // almost zero, so the other pair wins the min. For a 200 x 100 rect at 45 degrees, tx is about
    // 141 and ty about 71: the ray leaves through the top.
    float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

Rect Image::LinearFillPart(FillMethod method, int origin, float amount) {
    float a = Mathf::Clamp01(amount);
    if (method == FillMethod::Vertical) return origin == 1 ? Rect(0, 1 - a, 1, a) : Rect(0, 0, 1, a);
    // Origin 1 moves the strip to the far end: amount 0.25 gives x 0.75, width 0.25.
    return origin == 1 ? Rect(1 - a, 0, a, 1) : Rect(0, 0, a, 1);
}

std::vector<Vector2> Image::RadialFillPolygon(const Rect& rect, float amount, int origin, bool clockwise) {
    float a = Mathf::Clamp01(amount);
    std::vector<Vector2> pts;
    if (a <= 0) return pts;
    static const float kStartAngles[4] = {-Mathf::PI / 2, 0.0f, Mathf::PI / 2, Mathf::PI};  // bottom, right, top, left
    // An origin outside 0..3 falls back to the bottom, which keeps the table read in bounds.
    float start = kStartAngles[origin >= 0 && origin < 4 ? origin : 0];
    float sweep = 2 * Mathf::PI * a * (clockwise ? -1.0f : 1.0f);
    pts.push_back({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
    // The count grows with the amount, so a step spans at most 360 / 64 = 5.625 degrees; amount
    // 0.25 gives 16 steps.
    const int segments = std::max(2, static_cast<int>(std::ceil(64 * a)));
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back(RimPoint(rect, start + sweep * t));
    }
    // Corners the sweep passes must be on the rim, or the fill cuts across them.
    std::vector<Vector2> withCorners;
    withCorners.push_back(pts[0]);
    const Vector2 corners[4] = {{rect.x + rect.width, rect.y + rect.height}, {rect.x, rect.y + rect.height},
                                {rect.x, rect.y}, {rect.x + rect.width, rect.y}};
    auto angleOf = [&](Vector2 p) { return std::atan2(p.y - pts[0].y, p.x - pts[0].x); };
    for (size_t i = 1; i < pts.size(); ++i) {
        withCorners.push_back(pts[i]);
        if (i + 1 == pts.size()) break;
        // atan2 jumps between pi and -pi on the left side; taking signed shortest differences from
        // a0 removes that jump.
        float a0 = angleOf(pts[i]), a1 = angleOf(pts[i + 1]);
        for (const Vector2& c : corners) {
            float ac = angleOf(c);
            // Is ac strictly between a0 and a1 going the sweep's way?
            float d1 = Mathf::DeltaAngle(a0 * Mathf::Rad2Deg, ac * Mathf::Rad2Deg);
            float d2 = Mathf::DeltaAngle(a0 * Mathf::Rad2Deg, a1 * Mathf::Rad2Deg);
            // Clockwise differences are negative: from -90 to -95 degrees, a corner at -93 gives
            // d1 = -3 and d2 = -5 and is inserted.
            if (clockwise ? (d1 < 0 && d1 > d2) : (d1 > 0 && d1 < d2)) withCorners.push_back(c);
        }
    }
    return withCorners;
}

void Image::Draw(UiPainter& painter, const UiLayout& layout, const Color& tint) const {
    Color c = MultiplyColor(color, tint);
    UiSprite resolved;
    const UiSprite* sp = ResolveUiSprite(atlas, sprite, resolved) ? &resolved : nullptr;
    const Rect& r = layout.rect;
    if (type != ImageType::Filled) {
        painter.FillImage(r, sp, c, Rect(0, 0, 1, 1), cornerRadius * layout.unitScale.y);
        return;
    }
    float a = Mathf::Clamp01(fillAmount);
    if (a <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
        if (a >= 1) {
            painter.FillImage(r, sp, c);
            return;
        }
        // A fan of thin triangles is convex piecewise only: draw it as slices.
        std::vector<Vector2> poly = RadialFillPolygon(r, a, fillOrigin, fillClockwise);
        for (size_t i = 1; i + 1 < poly.size(); ++i) painter.FillPolygon({poly[0], poly[i], poly[i + 1]}, r, sp, c);
        return;
    }
    Rect part = LinearFillPart(fillMethod, fillOrigin, a);
    // The same fractions cut the rect and go to the painter as the part to show. With r.x 100 and
    // r.width 200, a quarter from the right is drawn at x 250, width 50.
    Rect shown(r.x + part.x * r.width, r.y + part.y * r.height, part.width * r.width, part.height * r.height);
    painter.FillImage(shown, sp, c, part);
}

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("sprite", sprite);
    r.Field("atlas", atlas);
    r.Field("imageType", type);  // "type" names the component in scene files
    r.Field("fillMethod", fillMethod);
    r.Field("fillOrigin", fillOrigin);
    r.Field("fillAmount", fillAmount);
    r.Field("fillClockwise", fillClockwise);
    r.Field("cornerRadius", cornerRadius);
}

}  // namespace engine

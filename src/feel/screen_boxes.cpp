/*
 * Turns a world label's line of text and a world box into screen rectangles that can be tested for
 * overlap.
 */
#include "feel/screen_boxes.h"

#include <algorithm>

#include "platform/render/gui.h"
#include "platform/ui/text_anchor.h"

namespace feel {

bool LabelBox(const engine::TextMesh& label, const engine::ScreenProjector& view, float h, ScreenBox& out) {
    engine::Vector2 at;
    float px = 0;
    if (label.text.empty() || !label.ScreenPlacement(view, h, at, px)) return false;
    const engine::Vector2 size = engine::Gui::MeasureText(label.text, px);
    if (size.x <= 0) return false;
    const float x0 = at.x - size.x * engine::TextAnchorX(label.anchor);
    const float top = at.y + size.y * engine::TextAnchorY(label.anchor);
    // y grows upwards, so the lower edge comes first: text 100 pixels high gives a box from 85 to
    // 12 below its top.
    out = {x0, top - size.y * 0.85f, x0 + size.x, top - size.y * 0.12f};
    return true;
}

ScreenBox BoundsBox(const engine::Bounds& b, const engine::ScreenProjector& view) {
    // Starts inside out, so the first corner replaces all four sides.
    ScreenBox out{1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the max or min of each axis: i = 5 is max x, min y, max z.
        const engine::Vector3 c{(i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                                (i & 4) ? b.max().z : b.min().z};
        const engine::Vector3 p = view.WorldToScreenPoint(c);
        out.x0 = std::min(out.x0, p.x), out.y0 = std::min(out.y0, p.y);
        out.x1 = std::max(out.x1, p.x), out.y1 = std::max(out.y1, p.y);
    }
    return out;
}

}  // namespace feel

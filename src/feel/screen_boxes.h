// Screen boxes of what the feedback keeps clear of: a world label's line of
// text (less the space above capitals and below the baseline) and the
// player's body, in pixels with the origin bottom-left.
#pragma once
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/text_mesh.h"

namespace feel {

struct ScreenBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// False when the label shows nothing (no text, behind the camera, no font).
// `h` is the screen's height the projector was made for.
bool LabelBox(const engine::TextMesh& label, const engine::ScreenProjector& view, float h, ScreenBox& out);
// The screen box of a world box's eight corners.
ScreenBox BoundsBox(const engine::Bounds& b, const engine::ScreenProjector& view);

}  // namespace feel

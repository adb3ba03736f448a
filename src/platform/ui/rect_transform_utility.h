// Conversions between screen points and widget rectangles.
//
// Local points are in the rect's own units relative to its pivot, the space
// its children's anchoredPosition lives in when their anchors sit on that
// pivot (so a joystick can put its knob where the finger is). `camera` is
// needed only for world-space canvases (nullptr for overlay canvases, where it
// is ignored); the point is found where the camera's ray through the screen
// point meets the canvas plane.
#pragma once
#include "platform/math.h"
#include "platform/render/render_camera.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
public:
    // False when the point cannot be mapped (no rect, a degenerate scale, a
    // ray parallel to or behind the world-space canvas); then `localPoint` is zero.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const RenderCamera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const RenderCamera* camera = nullptr);
    // A local point of the rect (relative to its pivot) in screen pixels (overlay canvases).
    static Vector2 LocalPointToScreenPoint(const RectTransform* rect, Vector2 localPoint);
};

}  // namespace engine

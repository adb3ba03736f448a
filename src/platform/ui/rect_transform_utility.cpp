/*
 * Maps points between the screen and a widget's local units, in two stages. ToLayoutSpace first
 * brings the screen point into the space of the widget's UiLayout, through a camera ray for a
 * world-space canvas; the public methods then use the layout's pivot, unitScale or rect.
 */
#include "platform/ui/rect_transform_utility.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/input/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

// The screen point as a point of the layout space of `l` (pixels for overlay,
// the canvas plane for world space).
bool ToLayoutSpace(const UiLayout& l, Vector2 screenPoint, const RenderCamera* camera, Vector2& out) {
    if (!l.worldSpace) {
        out = screenPoint;
        return true;
    }
    if (!camera || !l.canvas) return false;
    Transform* t = l.canvas->transform();
    Ray ray = camera->ScreenPointToRay(screenPoint, static_cast<float>(Screen::width()),
                                       static_cast<float>(Screen::height()));
    Vector3 n = t->forward();
    float denom = Vector3::Dot(n, ray.direction);
    if (std::fabs(denom) < 1e-6f) return false;
    // Ray against plane: the distance along the ray to the canvas. The normal appears above and
    // below the line, so its sign cancels and either face can be hit; a negative result means the
    // plane lies behind the ray's origin.
    float dist = Vector3::Dot(n, t->position() - ray.origin) / denom;
    if (dist < 0) return false;
    // Undoing the canvas transform gives the plane's own units, the ones its world-space layout is
    // built in.
    Vector3 local = t->InverseTransformPoint(ray.origin + ray.direction * dist);
    out = {local.x, local.y};
    return true;
}

}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const RenderCamera* camera, Vector2& localPoint) {
    localPoint = {};
    if (!rect) return false;
    UiLayout l = rect->layout();
    Vector2 p;
    if (!ToLayoutSpace(l, screenPoint, camera, p)) return false;
    if (l.unitScale.x == 0 || l.unitScale.y == 0) return false;
    // With the pivot at 420 and unitScale 2, a point at 460 becomes 20.
    localPoint = {(p.x - l.pivot.x) / l.unitScale.x, (p.y - l.pivot.y) / l.unitScale.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const RenderCamera* camera) {
    if (!rect) return false;
    UiLayout l = rect->layout();
    Vector2 p;
    return ToLayoutSpace(l, screenPoint, camera, p) && l.rect.Contains(p);
}

Vector2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform* rect, Vector2 localPoint) {
    if (!rect) return {};
    UiLayout l = rect->layout();
    // The reverse step: local 20 gives 420 + 20 * 2 = 460.
    return {l.pivot.x + localPoint.x * l.unitScale.x, l.pivot.y + localPoint.y * l.unitScale.y};
}

}  // namespace engine

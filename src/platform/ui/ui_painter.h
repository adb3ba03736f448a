// UiPainter: draws widget shapes into an ImGui draw list, from the widgets'
// layout space: screen pixels (origin bottom-left, y up) for overlay
// canvases, or a world-space canvas plane mapped through its transform and a
// camera. Draw-list space is ImGui's (top-left origin, y down).
//
// In world space rectangles become quads and lose their rounding; text keeps
// facing the screen, sized by the plane's scale where it stands.
#pragma once
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/render_camera.h"
#include "platform/ui/text_anchor.h"

struct ImDrawList;

namespace engine {

struct UiSprite;

class UiPainter {
public:
    UiPainter(ImDrawList* list, float screenWidth, float screenHeight);

    // World-space mapping: plane point (x, y, 0) -> world by `planeToWorld`,
    // -> screen by `camera`. Call with camera nullptr to return to overlay.
    void SetWorldSpace(const Matrix4x4& planeToWorld, const RenderCamera* camera);

    ImDrawList* list() const { return list_; }
    float screenWidth() const { return width_; }
    float screenHeight() const { return height_; }

    // Layout space -> draw list; false when the point is behind the camera.
    bool Map(Vector2 p, Vector2& out) const;
    // Screen pixels per layout unit around `p` (1 in overlay space).
    float PixelsPerUnit(Vector2 p) const;

    void FillRect(const Rect& r, const Color& c, float rounding = 0.0f);
    // `sprite` may be null (a plain rectangle); `uvPart` picks the part of the
    // sprite shown, in fractions of its rectangle (0,0 bottom-left).
    void FillImage(const Rect& r, const UiSprite* sprite, const Color& c, const Rect& uvPart = Rect(0, 0, 1, 1),
                   float rounding = 0.0f);
    // A filled polygon (convex, points in layout space) over `r`; texture
    // coordinates follow each point's place in `r`.
    void FillPolygon(const std::vector<Vector2>& points, const Rect& r, const UiSprite* sprite, const Color& c);
    // Lines of `text` aligned in `r`; `size` is the pixel height in layout units.
    void DrawText(const Rect& r, const std::string& text, float size, const Color& c, TextAnchor anchor);
    // Text centred on a screen point (pixels), `pixelSize` high (3D labels),
    // ringed by an outline `outlinePixels` wide in `outline` (none at 0).
    void DrawTextAt(Vector2 screenPoint, const std::string& text, float pixelSize, const Color& c, TextAnchor anchor,
                    const Color& outline = Color::clear(), float outlinePixels = 0.0f);

private:
    ImDrawList* list_ = nullptr;
    float width_ = 1, height_ = 1;
    bool world_ = false;
    Matrix4x4 planeToWorld_;
    RenderCamera camera_;
};

unsigned PackColor(const Color& c);

}  // namespace engine

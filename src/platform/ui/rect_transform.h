// RectTransform: where a UI widget sits inside its parent's rectangle.
//
// Like the common model: the anchors (anchorMin, anchorMax, fractions of the
// parent rect) mark a reference area; the pivot (a fraction of this rect) is
// placed at anchoredPosition from the pivot's point of that area; sizeDelta
// is what the rect adds to the area's size (so with both anchors equal it is
// the size). Units are those of the parent (canvas units at the top). The
// Transform's local scale (x, y) scales the rect about its pivot and
// everything below it; the Transform's position is not used by the layout.
//
// The parent rect is the nearest ancestor's RectTransform; a root Canvas
// is the screen in canvas units (see canvas.h). An object under a canvas
// with no RectTransform of its own fills its parent's rect.
//
// A widget may have a second placement for landscape screens (canvas.h
// says when a screen is one): `landscape` in scene data, naming only what
// differs (the rest is copied from the portrait fields when read), and a
// scale that multiplies the Transform's. Code that moves a widget at run
// time writes the portrait fields, so such widgets have none.
//
// Everything is computed when asked, from the current Screen size, so a
// change of window size takes effect at once.
#pragma once
#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class Canvas;

// A widget's rectangle as laid out: in screen pixels for an overlay canvas
// (origin bottom-left, y up), in the canvas plane's units for a world-space one.
struct UiLayout {
    Rect rect;
    bool landscape = false;        // the root canvas lays out for a landscape screen
    Vector2 pivot;                 // the pivot point, same space as rect
    Vector2 unitScale{1, 1};       // space units per unit of this rect
    Canvas* canvas = nullptr;      // the root canvas (nullptr: no canvas above)
    bool worldSpace = false;
};

class Reflector;

// Where a rect sits in its parent (the fields of RectTransform, below).
struct RectPlacement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 scale{1.0f, 1.0f};  // times the Transform's local scale

    void Reflect(Reflector& r);
};

class RectTransform final : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
    bool hasLandscape = false;
    RectPlacement landscape;

    // The placement in use: the landscape one on a landscape screen, when set.
    RectPlacement Placement(bool landscapeScreen) const;
    // This rect in its own units, relative to the pivot (x = -pivot.x * width).
    Rect rect() const;
    // The laid-out rect: screen pixels under an overlay canvas.
    Rect screenRect() const { return layout().rect; }
    UiLayout layout() const;
    // Both anchors at `corner` (a fraction of the parent), pivot there too.
    void SetAnchorsAndPivot(Vector2 corner);
    // Anchors over the whole parent with no margins.
    void Stretch();

    void Reflect(Reflector& r) override;

    // The layout of any object under a canvas (with or without a RectTransform).
    static UiLayout LayoutOf(const GameObject* go);
};

}  // namespace engine

// Graphic: the base of widgets that draw (Image, Text). `raycastTarget`
// makes the widget catch the pointer: the hit test treats it as UI, blocking
// what lies under it, and hands its clicks to the nearest Selectable at or
// above it (a Text on a Button clicks the Button).
#pragma once
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class UiPainter;

class Graphic : public Component {
public:
    static constexpr const char* StaticTypeName() { return "Graphic"; }

    Color color = Color::white();
    bool raycastTarget = true;

    // Draws into `painter` at `layout`, with `tint` (from a Button or Toggle) multiplied in.
    virtual void Draw(UiPainter& painter, const UiLayout& layout, const Color& tint) const = 0;

    void Reflect(Reflector& r) override;
};

inline Color MultiplyColor(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine

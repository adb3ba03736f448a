/*
 * Draws a string in its widget's rect, with the font size scaled by the layout's vertical
 * unitScale: size 36 at scale 2 is drawn at 72.
 */
#include "platform/ui/text.h"

#include "platform/reflect.h"
#include "platform/type_registry.h"
#include "platform/ui/ui_painter.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text);

void Text::Draw(UiPainter& painter, const UiLayout& layout, const Color& tint) const {
    painter.DrawText(layout.rect, text, static_cast<float>(fontSize) * layout.unitScale.y, MultiplyColor(color, tint),
                     alignment);
}

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("text", text);
    r.Field("fontSize", fontSize);
    r.Field("alignment", alignment);
}

}  // namespace engine

// Text: a string drawn in its rectangle with the UI font (DejaVu Sans), at
// fontSize canvas units per line, aligned by `alignment`. Lines break only
// at '\n'; text wider than its rect overflows it.
#pragma once
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor.h"

namespace engine {

class Text final : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;

    void Draw(UiPainter& painter, const UiLayout& layout, const Color& tint) const override;
    void Reflect(Reflector& r) override;
};

}  // namespace engine

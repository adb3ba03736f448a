// Image: a rectangle of a sprite (by atlas and sprite name, see ui_sprite.h)
// or of plain colour, optionally with rounded corners; as a Filled image it
// shows only fillAmount (0..1) of itself, growing horizontally, vertically or
// round its centre (radial), for progress bars and timers.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom,
// 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
class Image final : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    std::string sprite;  // sprite name ("" draws the colour alone)
    std::string atlas;   // atlas name, as the game's atlases are named
    ImageType type = ImageType::Simple;  // scene field "imageType"
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // clamped to 0..1 where used
    bool fillClockwise = true;
    float cornerRadius = 0.0f;  // canvas units; Simple images only

    void SetSprite(const std::string& atlasName, const std::string& spriteName) {
        atlas = atlasName;
        sprite = spriteName;
    }

    void Draw(UiPainter& painter, const UiLayout& layout, const Color& tint) const override;
    void Reflect(Reflector& r) override;

    // The polygon of a radial fill of `rect` (layout space), centre first,
    // then the rim points in order; empty for amount 0. Free of drawing so it tests alone.
    static std::vector<Vector2> RadialFillPolygon(const Rect& rect, float amount, int origin, bool clockwise);
    // The shown part of a horizontal or vertical fill, in fractions of the rect.
    static Rect LinearFillPart(FillMethod method, int origin, float amount);
};

}  // namespace engine

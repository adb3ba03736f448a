// TextMesh: a label in the 3D scene (prices over machines, counters), drawn
// over the scene at its object's position as seen by the UI system's world
// camera, always facing the screen. One line is characterSize x fontSize / 10
// world units high (times the object's scale); `anchor` names the point of
// the text block that sits on the object's position. A dark outline of
// outlineWidth line heights keeps it legible on any floor colour (0: none).
// A camera that pulls back would shrink it past reading: no line is drawn
// smaller than minScreenLineHeight of the screen's height (0: no floor).
// Not part of any canvas and never hit by the pointer.
#pragma once
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui/text_anchor.h"

namespace engine {

struct RenderCamera;
class ScreenProjector;

class TextMesh final : public Component {
    ENGINE_COMPONENT(TextMesh)
public:
    std::string text;
    int fontSize = 10;
    float characterSize = 0.1f;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    Color outlineColor{0.13f, 0.12f, 0.17f, 0.85f};
    float outlineWidth = 0.08f;  // in line heights
    float minScreenLineHeight = 0.0f;  // share of the screen's height

    // World units of one line.
    float lineHeight() const;
    // Where `camera` shows the label on a screen of that size: its anchor
    // point (pixels, origin bottom-left) and its line height in pixels;
    // false when it lies behind the camera.
    bool ScreenPlacement(const RenderCamera& camera, float screenWidth, float screenHeight, Vector2& point,
                         float& pixelHeight) const;
    // The same through a projector of the camera and screen (many labels, one camera).
    bool ScreenPlacement(const ScreenProjector& view, float screenHeight, Vector2& point, float& pixelHeight) const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;
};

}  // namespace engine

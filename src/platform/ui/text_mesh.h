// TextMesh: a label in the 3D scene (prices over machines, counters), drawn
// over the scene at its object's position as seen by the UI system's world
// camera, always facing the screen. One line is characterSize x fontSize / 10
// world units high (times the object's scale); `anchor` names the point of
// the text block that sits on the object's position. Not part of any canvas
// and never hit by the pointer.
#pragma once
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui/text_anchor.h"

namespace engine {

class TextMesh final : public Component {
    ENGINE_COMPONENT(TextMesh)
public:
    std::string text;
    int fontSize = 10;
    float characterSize = 0.1f;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;

    // World units of one line.
    float lineHeight() const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;
};

}  // namespace engine

// LabelClearOfPlayer: on a world label (TextMesh) that the player can walk
// behind, as the HR desk's sign: while the player's body is drawn where the
// label's text is, the label fades out, so the sign never covers the player;
// it fades back once the player steps clear. The label's own colours are
// kept as authored and scaled by the fade.
#pragma once
#include "platform/engine.h"
#include "platform/ui/text_mesh.h"

class LabelClearOfPlayer : public engine::Component {
    ENGINE_COMPONENT(LabelClearOfPlayer)
public:
    float fadeSeconds = 0.25f;

    float Alpha() const { return alpha_; }

    void Start() override;
    void LateUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    bool OverPlayer() const;

    engine::TextMesh* label_ = nullptr;
    engine::Color text_{}, outline_{};
    float alpha_ = 1.0f;
};

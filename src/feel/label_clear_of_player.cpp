/*
 * Fades a label out while its text and the player's body overlap on the screen, and back in once
 * they part. Start has to store the label's colours first, because LateUpdate writes scaled copies
 * of those each frame.
 */
#include "feel/label_clear_of_player.h"

#include <algorithm>

#include "feel/screen_boxes.h"
#include "floor/game_manager.h"
#include "floor/player.h"
#include "platform/input/screen.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(LabelClearOfPlayer);

void LabelClearOfPlayer::Reflect(engine::Reflector& r) { r.Field("fadeSeconds", fadeSeconds); }

void LabelClearOfPlayer::Start() {
    label_ = GetComponent<engine::TextMesh>();
    if (label_) text_ = label_->color, outline_ = label_->outlineColor;
}

// Needs a label: LateUpdate returns before calling this without one. A missing body or camera
// counts as clear, which lets the label fade back in.
bool LabelClearOfPlayer::OverPlayer() const {
    GameManager* game = GameManager::Instance();
    ::Player* player = game ? game->Player() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    auto* body = player ? player->GetComponent<engine::CharacterController>() : nullptr;
    if (!body || !camera) return false;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const engine::RenderCamera lens = camera->ToRenderCamera();
    const engine::ScreenProjector view(lens, w, h);
    feel::ScreenBox text;
    return feel::LabelBox(*label_, view, h, text) && text.Overlaps(feel::BoundsBox(body->bounds(), view));
}

void LabelClearOfPlayer::LateUpdate() {
    if (!label_) return;
    // At 0.25 seconds and a frame of 0.05 the step is 0.2, so a full fade takes five frames. Zero
    // or less switches at once.
    const float step = fadeSeconds > 0 ? engine::Time::unscaledDeltaTime() / fadeSeconds : 1.0f;
    alpha_ = std::clamp(alpha_ + (OverPlayer() ? -step : step), 0.0f, 1.0f);
    // Starting from the stored colour keeps the fade from multiplying into itself every frame; it
    // also overwrites colours set elsewhere after Start.
    label_->color = text_;
    label_->color.a = text_.a * alpha_;
    label_->outlineColor = outline_;
    label_->outlineColor.a = outline_.a * alpha_;
}

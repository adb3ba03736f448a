#include "feel/label_clear_of_player.h"

#include <algorithm>

#include "floor/game_manager.h"
#include "floor/player.h"
#include "platform/input/screen.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/render/gui.h"
#include "platform/type_registry.h"
#include "platform/ui/text_anchor.h"

ENGINE_REGISTER_COMPONENT(LabelClearOfPlayer);

void LabelClearOfPlayer::Reflect(engine::Reflector& r) { r.Field("fadeSeconds", fadeSeconds); }

void LabelClearOfPlayer::Start() {
    label_ = GetComponent<engine::TextMesh>();
    if (label_) text_ = label_->color, outline_ = label_->outlineColor;
}

// The label's line box (less the space above capitals and below the
// baseline) against the screen box of the player's body.
bool LabelClearOfPlayer::OverPlayer() const {
    GameManager* game = GameManager::Instance();
    ::Player* player = game ? game->Player() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!player || !camera || label_->text.empty()) return false;
    auto* body = player->GetComponent<engine::CharacterController>();
    if (!body) return false;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const engine::RenderCamera view = camera->ToRenderCamera();
    engine::Vector2 at;
    float px = 0;
    if (!label_->ScreenPlacement(view, w, h, at, px)) return false;
    const engine::Vector2 size = engine::Gui::MeasureText(label_->text, px);
    const float x0 = at.x - size.x * engine::TextAnchorX(label_->anchor);
    const float top = at.y + size.y * engine::TextAnchorY(label_->anchor);
    const float y0 = top - size.y * 0.85f, y1 = top - size.y * 0.12f, x1 = x0 + size.x;

    const engine::Bounds b = body->bounds();
    float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 c{(i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                                (i & 4) ? b.max().z : b.min().z};
        const engine::Vector3 p = view.WorldToScreenPoint(c, w, h);
        bx0 = std::min(bx0, p.x), by0 = std::min(by0, p.y), bx1 = std::max(bx1, p.x), by1 = std::max(by1, p.y);
    }
    return x0 < bx1 && bx0 < x1 && y0 < by1 && by0 < y1;
}

void LabelClearOfPlayer::LateUpdate() {
    if (!label_) return;
    const float step = fadeSeconds > 0 ? engine::Time::unscaledDeltaTime() / fadeSeconds : 1.0f;
    alpha_ = std::clamp(alpha_ + (OverPlayer() ? -step : step), 0.0f, 1.0f);
    label_->color = text_;
    label_->color.a = text_.a * alpha_;
    label_->outlineColor = outline_;
    label_->outlineColor.a = outline_.a * alpha_;
}

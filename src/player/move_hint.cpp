#include "player/move_hint.h"

#include <cmath>

#include "floor/game_manager.h"
#include "floor/player.h"
#include "flow/game_controller.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

ENGINE_REGISTER_COMPONENT(MoveHint);

namespace {

// A level entered through start-up plays once the state says so; one opened by itself plays at once.
bool InPlay() {
    GameManager* gm = GameManager::Instance();
    if (gm && !gm->IsStartGameEntered) return true;
    GameController* game = GameController::Instance();
    return game && game->IsPlaying();
}

}  // namespace

void MoveHint::Show(bool shown) {
    if (engine::GameObject* h = hint.get(); h && h->activeSelf() != shown) h->SetActive(shown);
}

void MoveHint::Update() {
    GameManager* gm = GameManager::Instance();
    ::Player* player = gm ? gm->Player() : nullptr;
    // Game time standing (the pause panel up): the pill would only show through the dim.
    if (done_ || !player || !InPlay() || engine::Time::timeScale() <= 0.0f) {
        Show(false);
        return;
    }
    const engine::Vector3 at = player->transform()->position();
    if (!started_) {
        started_ = true;
        from_ = at;
    }
    if (std::hypot(at.x - from_.x, at.z - from_.z) >= walkDistance) {
        done_ = true;
        Show(false);
        return;
    }
    Show(true);
}

void MoveHint::Reflect(engine::Reflector& r) {
    r.Field("hint", hint);
    r.Field("walkDistance", walkDistance);
}

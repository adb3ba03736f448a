#include "upgrades/level_goal.h"

#include <algorithm>

#include "floor/floor_money.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "flow/game_controller.h"
#include "platform/engine.h"
#include "upgrades/unlock_area.h"

ENGINE_REGISTER_COMPONENT(LevelGoal);

namespace {

long long Money() { return FloorMoney::Get(); }

}  // namespace

int LevelGoal::BoughtCount() const {
    return static_cast<int>(std::count_if(unlockAreas.begin(), unlockAreas.end(), [](const engine::Ref<UnlockArea>& a) {
        const UnlockArea* zone = a.get();
        return zone && !zone->gameObject()->activeSelf();
    }));
}

void LevelGoal::Start() {
    if (unlockAreas.empty()) engine::LogError("LevelGoal '" + gameObject()->name() + "': no unlock areas, the level cannot be won");
    // The money held at the start is the baseline and does not count as earned.
    lastMoney_ = Money();
}

void LevelGoal::Update() {
    const long long money = Money();
    if (money > lastMoney_) earned_ += money - lastMoney_;
    lastMoney_ = money;
    if (won_ || !IsComplete()) {
        looked_ = true;
        return;
    }
    // Complete at its first look: a level won before, played on.
    if (!looked_) {
        looked_ = won_ = true;
        return;
    }
    // Found, not created: a level opened by itself has no game flow to end
    // (looked for once a second, a search of the scenes is not free).
    if (!controller_ && (lookAgainIn_ -= engine::Time::unscaledDeltaTime()) <= 0) {
        controller_ = engine::FindObjectOfType<GameController>(true);
        lookAgainIn_ = 1.0f;
    }
    GameController* controller = controller_.get();
    if (!controller || !controller->IsPlaying()) return;
    won_ = true;
    engine::LogInfo("LevelGoal: every unlock zone is bought, the level is won");
    controller->ChangeState(EGameState::GameWin);
}

void LevelGoal::Reflect(engine::Reflector& r) { r.Field("unlockAreas", unlockAreas); }

#include "sim/shop_grower.h"

#include "floor/game_manager.h"
#include "platform/engine.h"
#include "staff/hr.h"
#include "staff/worker_manager.h"
#include "upgrades/level_goal.h"
#include "upgrades/unlock_area.h"

bool ShopGrower::Step() {
    const engine::Scene active = engine::SceneManager::GetActiveScene();
    const std::string scene = active.IsValid() ? active.name() : std::string();
    if (scene != scene_) {
        scene_ = scene;
        done_ = false;
        hrFrames_ = 0;
    }
    if (done_) return true;
    if (!GameManager::Instance()) return false;  // no level yet
    // A grown shop plays on: its goal would end the level at once.
    for (LevelGoal* goal : engine::FindObjectsOfType<LevelGoal>()) goal->setEnabled(false);
    bool zonesLeft = false;
    for (UnlockArea* zone : engine::FindObjectsOfType<UnlockArea>(true)) {
        if (!zone->gameObject()->activeSelf()) continue;  // bought
        zonesLeft = true;
        if (!zone->gameObject()->activeInHierarchy()) continue;  // not in sight yet
        zone->RestGoldForUnlock = 0;
        zone->Unlock();
    }
    // The station hires from its second frame on (its start step finds the roster).
    HR* hr = engine::FindObjectOfType<HR>();
    hrFrames_ = hr ? hrFrames_ + 1 : 0;
    const ::WorkerManager* staff = GameManager::Instance()->WorkerManager();
    const bool hiresLeft = staff && !staff->IsFullWorker();
    if (hr && hrFrames_ > 2 && hiresLeft) hr->HireNewWorker();
    done_ = !zonesLeft && (!hiresLeft || !hr);
    return done_;
}

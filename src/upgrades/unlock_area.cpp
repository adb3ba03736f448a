/*
 * Keeps the price left for one zone and carries out its unlock. Awake hands Unlock to the
 * UpgradeArea on the same object, which lowers RestGoldForUnlock and calls back when it reaches 0.
 * A saved shop takes the other way in, through RestorePaid and RestoreBought, which share the same
 * price and the same Open step.
 */
#include "upgrades/unlock_area.h"

#include <algorithm>
#include <string>

#include "platform/game_object.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"
#include "platform/ui/text_mesh.h"
#include "upgrades/upgrade_area.h"

ENGINE_REGISTER_COMPONENT(UnlockArea);

namespace {

void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& ref : objects)
        if (engine::GameObject* go = ref.get()) go->SetActive(active);
}

}  // namespace

void UnlockArea::Awake() {
    upgradeArea = GetComponent<UpgradeArea>();
    // Computed from paid_ so that a RestorePaid made before Awake is kept: a price of 100 with 30
    // paid starts at 70.
    RestGoldForUnlock = goldForUnlock - paid_;
    if (UpgradeArea* area = upgradeArea.get()) area->upgradeAction = [this] { Unlock(); };
}

void UnlockArea::Start() {
    if (UpgradeArea* area = upgradeArea.get())
        if (engine::TextMesh* label = area->PriceText()) label->text = std::to_string(RestGoldForUnlock);
}

void UnlockArea::Unlock() {
    Open();
    SetAllActive(particleObjList, true);
}

void UnlockArea::Open() {
    if (engine::GameObject* go = forUnlockObj.get()) go->SetActive(true);
    SetAllActive(showObjs, true);
    SetAllActive(hideObjs, false);
    // The inactive object is also the mark of a bought zone: LevelGoal counts it by this.
    gameObject()->SetActive(false);
}

void UnlockArea::RestoreBought() {
    RestorePaid(goldForUnlock);
    Open();
}

void UnlockArea::RestorePaid(int paid) {
    // For a price of 100, a saved 130 is held to 100, leaving 0. The inner max keeps the upper
    // bound from falling below the lower one when the price is negative.
    paid_ = std::clamp(paid, 0, std::max(goldForUnlock, 0));
    RestGoldForUnlock = goldForUnlock - paid_;
}

void UnlockArea::Reflect(engine::Reflector& r) {
    r.Field("goldForUnlock", goldForUnlock);
    r.Field("forUnlockObj", forUnlockObj);
    r.Field("showObjs", showObjs);
    r.Field("hideObjs", hideObjs);
    r.Field("particleObjList", particleObjList);
}

// UnlockArea: turns the UpgradeArea on the same object into the purchase of
// new floor content. It owns the price the area drains (RestGoldForUnlock,
// full at a scene load unless a saved shop is being rebuilt: RestorePaid,
// RestoreBought) and, once it is paid, shows forUnlockObj and showObjs,
// hides hideObjs, hides its own object and then switches on
// particleObjList, in that order. Hiding comes after
// showing, so an object in both lists ends inactive; the particles must live
// outside this object to be seen.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace engine {
class GameObject;
}
class UpgradeArea;

class UnlockArea : public engine::Component {
    ENGINE_COMPONENT(UnlockArea)

    // Settings.
    int goldForUnlock = 0;
    engine::Ref<engine::GameObject> forUnlockObj;
    std::vector<engine::Ref<engine::GameObject>> showObjs;
    std::vector<engine::Ref<engine::GameObject>> hideObjs;
    std::vector<engine::Ref<engine::GameObject>> particleObjList;

    // Run-time state.
    engine::Ref<UpgradeArea> upgradeArea;  // found when created
    int RestGoldForUnlock = 0;             // the price still to pay

    int GoldForUnlock() const { return goldForUnlock; }

    // Installs the unlock as the area's upgradeAction, before any Start.
    void Awake() override;
    // Writes the price into the area's label.
    void Start() override;
    void Unlock();

    // Rebuilding a saved shop, before play (also before Awake): the zone as
    // bought (the unlock without its particles), or with `paid` already paid
    // in (held within the price).
    void RestoreBought();
    void RestorePaid(int paid);

    void Reflect(engine::Reflector& r) override;

private:
    // The unlock's steps up to hiding its own object.
    void Open();

    int paid_ = 0;  // paid in by a saved shop; Awake starts the price from it
};

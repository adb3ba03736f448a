// UpgradeArea: a floor zone the player pays into by standing in it.
//
// While the player stands inside and has money, the drain routine moves up
// to minusMoneyPerFrame per frame from the money (GoldManager) into the
// price still to pay, which the UnlockArea on the same object holds, and
// shows what is left on priceText. When nothing is left it pushes the
// player to the zone's -z edge (unless notPushPlayerOut) and calls
// upgradeAction, which that UnlockArea installs when it is created.
//
//   Idle --enter with money--> Draining --money 0--> Idle (partly paid)
//                                       --price 0--> push, upgradeAction, Idle
//                                       --exit-----> routine stopped, Idle
//
// Money arriving while the player already stands inside starts nothing: the
// player leaves and enters again. Neither the money nor the price is driven
// below 0. The drain is per frame, so its speed follows the frame rate.
#pragma once
#include <functional>

#include "floor/trigger_call_back.h"
#include "platform/routine.h"

namespace engine {
class TextMesh;
class TweenAnimation;
}
class UnlockArea;

class UpgradeArea : public TriggerCallBack {
    ENGINE_COMPONENT(UpgradeArea)

    // Settings (no defaults of their own: a scene that sets none gets zeros).
    engine::Ref<engine::TextMesh> priceText;
    engine::Ref<engine::TweenAnimation> areaAnimation;  // played while draining
    int minusMoneyPerFrame = 0;                         // must be > 0
    bool notPushPlayerOut = false;

    // Run-time state.
    std::function<void()> upgradeAction;  // the owner's completion; must be installed
    engine::Ref<UnlockArea> unlockArea;   // found at Start
    engine::RoutineHandle minusMoneyRoutine;
    bool HasStartedAnimation = false;

    int NowMoney() const;
    void SetNowMoney(int v);
    int RestGoldForUnlock() const;
    void SetRestGoldForUnlock(int v);
    engine::TextMesh* PriceText() const { return priceText.get(); }

    // priceText := RestGoldForUnlock as a plain decimal.
    void RefreshText();
    // The first call rewinds and plays areaAnimation; later calls do nothing.
    void PlayAnimation();

    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    void DataCheck();
    void OnEnter(engine::Collider& other);
    void OnExit(engine::Collider& other);
    engine::Routine OnAreaEnter();
    void PushPlayerOut();
    void RewindAnimation();

    bool drainStarted_ = false;  // a drain has been started at some time
};

// Director: the station where the player buys walking speed, carrying
// capacity and the speed of every washing machine.
//
// Its panel lives in the game interface: once the game is playing, the
// lookup routine takes the UITarget's background menu, player submenu and
// three buttons (a missing UITarget is an error line and
// "<color=green>-Debug- 重设UI失败</color>", and the station never shows a
// panel). After that, walking into showUIZone opens the panel and checks
// which prices the player can pay; leaving closes it. A tap on an
// affordable button takes the whole price at once and applies the upgrade.
// The panel does not follow money that changes while it is open: prices
// are checked on entry and after each purchase only.
//
// Prices come from the upgraded things (the player's movement and collector
// levels, the first washing machine's level); the station caches the price
// of each next level in RestGoldFor*.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace engine {
class Collider;
class GameObject;
}
class Player;
class TriggerCallBack;
class UpgradeUI;
class WashingMachine;

class Director : public engine::Component {
    ENGINE_COMPONENT(Director)

    // Settings.
    engine::Ref<TriggerCallBack> showUIZone;
    engine::Color notEnoughMoneyColor{1, 1, 1, 1};
    std::vector<engine::Ref<engine::GameObject>> UIList;  // rebuilt by the lookup
    engine::Ref<UpgradeUI> upgradeSpeedUI;
    engine::Ref<UpgradeUI> upgradeCapacityUI;
    engine::Ref<UpgradeUI> upgradeWashingUI;

    // The price asked for the next level of each upgrade.
    int RestGoldForSpeed = 0;
    int RestGoldForCapacity = 0;
    int RestGoldForWashing = 0;

    int NowMoney() const;
    void SetNowMoney(int v);
    ::Player* Player() const;
    WashingMachine* originMachine() const;
    int GoldForSpeed() const;
    bool IsFullSpeed() const;
    int GoldForCapacity() const;
    bool IsFullCapacity() const;
    int GoldForWashing() const;
    bool IsFullWahsing() const;

    // Each refuses at the last level with a grey line and returns false.
    bool UpgradePlayerSpeed();
    bool UpgradePlayerCapacity();
    bool UpgradeWashingSpeed();  // every machine of the registry, one level each

    // Whether the lookup found the panel (the station is ready).
    bool IsPanelReady() const { return panelReady_; }

    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    // One of the three upgrades, as the panel sees it.
    struct Offer {
        engine::Ref<UpgradeUI> Director::*ui;
        int Director::*rest;
        int (Director::*price)() const;
        bool (Director::*isFull)() const;
        bool (Director::*upgrade)();
    };
    static const Offer kOffers[3];

    engine::Routine ResetUI();
    void RefreshPrice(const Offer& offer);
    void CheckMoney();
    void Buy(const Offer& offer);
    void ShowPanel(bool shown);

    bool panelReady_ = false;
};

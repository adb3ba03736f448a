// Director: the station where the player buys walking speed, carrying
// capacity and the speed of the stations (the washing machines, or the
// factory's parts and packing stations; station_speed.h).
//
// Its panel is the station panel's (station_panel.h), with the player
// submenu's speed, capacity and washing buttons.
//
// Prices come from the upgraded things (the player's movement and collector
// levels, the reference station's level); the station caches the price
// of each next level in RestGoldFor*.
#pragma once
#include <string>

#include "platform/object.h"
#include "upgrades/station_panel.h"

class Player;
class UpgradeUI;

class Director : public StationPanel {
    ENGINE_COMPONENT(Director)

    Director();

    // Settings.
    engine::Ref<UpgradeUI> upgradeSpeedUI;
    engine::Ref<UpgradeUI> upgradeCapacityUI;
    engine::Ref<UpgradeUI> upgradeWashingUI;
    // The third card's title where the stations are not washing machines;
    // empty keeps the interface's own.
    std::string stationsTitle;

    // The price asked for the next level of each upgrade.
    int RestGoldForSpeed = 0;
    int RestGoldForCapacity = 0;
    int RestGoldForWashing = 0;

    int NowMoney() const;
    void SetNowMoney(int v);
    ::Player* Player() const;
    int GoldForSpeed() const;
    bool IsFullSpeed() const;
    int GoldForCapacity() const;
    bool IsFullCapacity() const;
    int GoldForWashing() const;
    bool IsFullWahsing() const;

    // What the next level of each gives ("Lv 2: 4.5->5.0"; upgrade_panel.h).
    std::string SpeedGives() const;
    std::string CapacityGives() const;
    std::string WashingGives() const;

    // Each refuses at the last level with a grey line and returns false.
    bool UpgradePlayerSpeed();
    bool UpgradePlayerCapacity();
    bool UpgradeWashingSpeed();  // every station, one level each

    // Whether the lookup found the panel (the station is ready).
    bool IsPanelReady() const { return PanelReady(); }

    void Start() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void PanelFound() override;
};

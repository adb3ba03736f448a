// HR: the station where the player hires laundry helpers and buys staff
// speed and carrying capacity for all of them at once, through the worker
// submenu of the shared upgrade panel (GameUI's UITarget).
//
// It owns the staff template: one inactive helper in the scene, carrying the
// current staff levels, from which every hire is cloned (so a new hire starts
// at the levels bought). At start it rebuilds the staff from the roster:
// the template is raised to the roster's speed and capacity levels and as
// many helpers as the roster counts are cloned (a saved shop sets the
// roster before that: shop_progress.h). Factory workers already in the
// scene are brought to the roster's levels and upgraded with the hires.
//
// Panel: the station panel's (station_panel.h), with the worker submenu's
// hire, speed and capacity buttons.
// The roster's Start runs first (execution order), since this one reads it.
#pragma once
#include <string>
#include <vector>

#include "platform/object.h"
#include "upgrades/station_panel.h"

namespace engine {
class GameObject;
}
class Collector;
class Helper;
class StaffErrand;
class UpgradeUI;
class WorkerManager;
class WorkerMove;

class HR : public StationPanel {
    ENGINE_COMPONENT(HR)

    HR();

    // Settings.
    engine::Ref<engine::GameObject> workerTemplate;
    engine::Ref<engine::GameObject> workerParent;
    engine::Ref<UpgradeUI> hireWorkerUI;
    engine::Ref<UpgradeUI> upgradeSpeedUI;
    engine::Ref<UpgradeUI> upgradeCapacityUI;

    ::WorkerManager* WorkerManager() const;
    ::WorkerMove* WorkerMove() const;    // the template's
    ::Collector* Collector() const;      // the template's
    int NowMoney() const;
    int GoldForHire() const;
    bool IsFullWorker() const;
    int GoldForSpeed() const;
    bool IsFullSpeed() const;
    int GoldForCapacity() const;
    bool IsFullCapacity() const;
    // What the next hire or level gives ("Staff 3->4", "Lv 2: 3.4->3.8"; upgrade_panel.h).
    std::string HireGives() const;
    std::string SpeedGives() const;
    std::string CapacityGives() const;
    // The three operations behind the buttons; false when refused (roster or level full).
    bool HireNewWorker();
    bool UpgradeWorkerSpeed();
    bool UpgradeWorkerCapacity();

    void Start() override;
    void Reflect(engine::Reflector& r) override;

    // Prices now asked (run-time state).
    int RestGoldForHire = 0;
    int RestGoldForSpeed = 0;
    int RestGoldForCapacity = 0;

private:
    void InitLoadData();
    // A copy of the template at work: a laundry helper joins the roster's
    // helper list, a factory worker this station's own list.
    StaffErrand* CloneWorker();
    // One staff upgrade: the roster's counter, the template, then every hired helper in hiring order.
    template <class Part> void UpgradeStaff(int WorkerManager::*level);

    engine::Ref<::WorkerManager> workerManager_;
    engine::Ref<::WorkerMove> workerMove_;
    engine::Ref<::Collector> collector_;
    std::vector<engine::Ref<StaffErrand>> otherStaff_;
};

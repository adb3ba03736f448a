// HR: the station where the player hires laundry helpers and buys staff
// speed and carrying capacity for all of them at once, through the worker
// submenu of the shared upgrade panel (GameUI's UITarget).
//
// It owns the staff template: one inactive helper in the scene, carrying the
// current staff levels, from which every hire is cloned (so a new hire starts
// at the levels bought). At start it rebuilds the staff from the roster:
// the template is raised to the roster's speed and capacity levels and as
// many helpers as the roster counts are cloned. Nothing is saved.
//
// Panel: found once the game is playing (waits frame by frame until then);
// a failed lookup is not retried and the station shows no panel for the rest
// of the scene. Walking into `showUIZone` ("Player" tag) shows the panel and
// checks what can be paid; leaving hides it. A tap takes the whole price at
// once when the money covers it; labels read "MAX" at the last level.
// The roster's Start runs first (execution order), since this one reads it.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace engine {
class GameObject;
}
class Collector;
class Helper;
class TriggerCallBack;
class UpgradeUI;
class WorkerManager;
class WorkerMove;

class HR : public engine::Component {
    ENGINE_COMPONENT(HR)

    // Settings.
    engine::Ref<engine::GameObject> workerTemplate;
    engine::Ref<engine::GameObject> workerParent;
    engine::Ref<TriggerCallBack> showUIZone;
    engine::Color notEnoughMoneyColor;
    std::vector<engine::Ref<engine::GameObject>> UIList;  // rebuilt when the panel is found
    engine::Ref<UpgradeUI> hireWorkerUI;
    engine::Ref<UpgradeUI> upgradeSpeedUI;
    engine::Ref<UpgradeUI> upgradeCapacityUI;

    // Prices now asked.
    int RestGoldForHire = 0;
    int RestGoldForSpeed = 0;
    int RestGoldForCapacity = 0;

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
    // The panel was found and the handlers are installed.
    bool PanelReady() const { return panelReady_; }

    // The three operations behind the buttons; false when refused (roster or level full).
    bool HireNewWorker();
    bool UpgradeWorkerSpeed();
    bool UpgradeWorkerCapacity();

    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine ResetUI();
    void InitLoadData();
    Helper* CloneWorker();
    void RefreshLabels();
    void CheckMoney();
    void Buy(int& price, bool (HR::*operation)(), int (HR::*newPrice)() const);
    // One staff upgrade: the roster's counter, the template, then every hired helper in hiring order.
    template <class Part> void UpgradeStaff(int WorkerManager::*level);

    engine::Ref<::WorkerManager> workerManager_;
    engine::Ref<::WorkerMove> workerMove_;
    engine::Ref<::Collector> collector_;
    bool panelReady_ = false;
};

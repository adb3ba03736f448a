#include "staff/hr.h"

#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/trigger_call_back.h"
#include "flow/game_controller.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/world.h"
#include "staff/helper.h"
#include "staff/worker_manager.h"
#include "staff/worker_move.h"
#include "upgrades/ui_target.h"
#include "upgrades/upgrade_panel.h"
#include "upgrades/upgrade_ui.h"

ENGINE_REGISTER_COMPONENT(HR);

namespace {

::GoldManager* Gold() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GoldManager() : nullptr;
}

// Found, not made: a level opened by itself has no controller and is never "playing".
bool IsPlaying() {
    GameController* game = engine::FindObjectOfType<GameController>(true);
    return game && game->IsPlaying();
}

// Upgrades the template's part `level` times, one at a time, as far as its last
// level; a level outside that range (a scene value, --set) is held to it with
// one line. Returns the level reached.
template <class Part>
int CatchUp(Part& part, int level, const std::string& what) {
    int done = 0;
    for (; done < level && !part.IsFullLevel(); ++done) part.Upgrade();
    if (done != level)
        engine::LogError(what + " " + std::to_string(level) + " is outside the staff's levels; held at " +
                         std::to_string(done));
    return done;
}

}  // namespace

WorkerManager* HR::WorkerManager() const { return workerManager_.get(); }
WorkerMove* HR::WorkerMove() const { return workerMove_.get(); }
Collector* HR::Collector() const { return collector_.get(); }

int HR::NowMoney() const {
    ::GoldManager* gold = Gold();
    return gold ? gold->NowMoney() : 0;
}
int HR::GoldForHire() const { return workerManager_ ? workerManager_->GoldForHire() : 0; }
bool HR::IsFullWorker() const { return !workerManager_ || workerManager_->IsFullWorker(); }
int HR::GoldForSpeed() const { return workerMove_ ? workerMove_->GoldForUpgrade() : 0; }
bool HR::IsFullSpeed() const { return !workerMove_ || workerMove_->IsFullLevel(); }
int HR::GoldForCapacity() const { return collector_ ? collector_->GoldForUpdate() : 0; }
bool HR::IsFullCapacity() const { return !collector_ || collector_->IsFullLevel(); }

void HR::Start() {
    StartRoutine(ResetUI());
    GameManager* gm = GameManager::Instance();
    workerManager_ = gm ? gm->WorkerManager() : nullptr;
    if (!workerManager_) engine::LogError(name() + ": HR finds no WorkerManager in the floor registry; nobody can be hired");
    engine::GameObject* tpl = workerTemplate.get();
    if (!tpl) {
        engine::LogError(name() + ": HR has no workerTemplate; nobody can be hired or upgraded");
    } else {
        workerMove_ = tpl->GetComponent<::WorkerMove>();
        collector_ = tpl->GetComponent<::Collector>();
    }
    RestGoldForHire = GoldForHire();
    RestGoldForSpeed = GoldForSpeed();
    RestGoldForCapacity = GoldForCapacity();
    if (tpl) tpl->SetActive(false);
    InitLoadData();
}

void HR::InitLoadData() {
    ::WorkerManager* roster = workerManager_.get();
    if (!roster) return;
    if (workerMove_)
        roster->SetWorkerSpeedLevel(CatchUp(*workerMove_, roster->WorkerSpeedLevel(), name() + ": workerSpeedLevel"));
    RestGoldForSpeed = GoldForSpeed();
    if (collector_)
        roster->SetWorkerCapacityLevel(CatchUp(*collector_, roster->WorkerCapacityLevel(), name() + ": workerCapacityLevel"));
    RestGoldForCapacity = GoldForCapacity();
    if (roster->WorkerCount() > 0) {
        for (int i = 0; i < roster->WorkerCount(); ++i) CloneWorker();
        RestGoldForHire = GoldForHire();
    }
}

Helper* HR::CloneWorker() {
    engine::GameObject* tpl = workerTemplate.get();
    if (!tpl || !workerManager_) return nullptr;
    engine::Transform* t = tpl->transform();
    engine::GameObject* clone = engine::Instantiate(tpl, t->position(), t->rotation(),
                                                    workerParent ? workerParent->transform() : nullptr);
    Helper* helper = clone ? clone->GetComponent<Helper>() : nullptr;
    if (!helper) {
        engine::LogError(name() + ": the workerTemplate has no Helper");
        return nullptr;
    }
    workerManager_->HelpersList().push_back(helper);
    helper->isOriginHelper = false;
    clone->SetActive(true);
    return helper;
}

bool HR::HireNewWorker() {
    if (IsFullWorker()) {
        engine::LogInfo("<color=grey>没有更多的工人可以雇佣了</color>");
        return false;
    }
    workerManager_->HireWorker();
    CloneWorker();
    engine::LogInfo("<color=orange>雇佣新工人</color>");
    return true;
}

template <class Part> void HR::UpgradeStaff(int WorkerManager::*level) {
    ::WorkerManager* roster = workerManager_.get();
    if (roster) roster->*level += 1;
    // The template is active for the one call, as its components expect.
    if (engine::GameObject* tpl = workerTemplate.get()) {
        tpl->SetActive(true);
        if (Part* part = tpl->GetComponent<Part>()) part->Upgrade();
        tpl->SetActive(false);
    }
    if (!roster || roster->WorkerCount() <= 0) return;
    for (const auto& ref : roster->HelpersList())
        if (Helper* h = ref.get())
            if (Part* part = h->GetComponent<Part>()) part->Upgrade();
}

bool HR::UpgradeWorkerSpeed() {
    if (IsFullSpeed()) {
        engine::LogInfo("<color=grey>工人速度已经满级了</color>");
        return false;
    }
    UpgradeStaff<::WorkerMove>(&WorkerManager::workerSpeedLevel);
    engine::LogInfo("<color=orange>升级工人速度</color>");
    return true;
}

bool HR::UpgradeWorkerCapacity() {
    if (IsFullCapacity()) {
        engine::LogInfo("<color=grey>工人容量已经满级了</color>");
        return false;
    }
    UpgradeStaff<::Collector>(&WorkerManager::workerCapacityLevel);
    engine::LogInfo("<color=orange>升级工人容量</color>");
    return true;
}

// ---- the panel

engine::Routine HR::ResetUI() {
    while (!IsPlaying()) co_await engine::NextFrame{};
    engine::LogInfo("<color=green>-Debug- 重设UI</color>");
    // The step as one: without a target nothing is taken over.
    UITarget* target = engine::FindObjectOfType<UITarget>();
    const bool found = target != nullptr;
    if (found) {
        UIList.clear();
        UIList.push_back(target->BackgroundMenu());
        hireWorkerUI = target->WorkerHire();
        upgradeSpeedUI = target->WorkerSpeed();
        upgradeCapacityUI = target->WorkerCapacity();
        UIList.push_back(target->WorkerUpgradeSubmenu());
    } else {
        engine::LogError(name() + ": no UITarget in the loaded scenes (is GameUI loaded?)");
    }
    co_await engine::NextFrame{};
    if (!found) {
        engine::LogInfo("<color=green>-Debug- 重设UI失败</color>");
        co_return;
    }
    engine::LogInfo("<color=green>-Debug- 重设UI成功</color>");
    RefreshLabels();
    if (TriggerCallBack* zone = showUIZone.get()) {
        engine::Ref<HR> self = this;
        zone->m_onTriggerEnter = [self](engine::Collider& other) {
            if (!self || !other.CompareTag("Player")) return;
            UpgradePanel::SetShown(self->UIList, true);
            self->CheckMoney();
        };
        zone->m_onTriggerExit = [self](engine::Collider& other) {
            if (self && other.CompareTag("Player")) UpgradePanel::SetShown(self->UIList, false);
        };
    }
    struct Slot {
        UpgradeUI* ui;
        int HR::*price;
        bool (HR::*operation)();
        int (HR::*newPrice)() const;
    };
    const Slot slots[] = {
        {upgradeSpeedUI.get(), &HR::RestGoldForSpeed, &HR::UpgradeWorkerSpeed, &HR::GoldForSpeed},
        {upgradeCapacityUI.get(), &HR::RestGoldForCapacity, &HR::UpgradeWorkerCapacity, &HR::GoldForCapacity},
        {hireWorkerUI.get(), &HR::RestGoldForHire, &HR::HireNewWorker, &HR::GoldForHire},
    };
    for (const Slot& s : slots) {
        engine::Button* button = s.ui ? s.ui->Button() : nullptr;
        if (!button) continue;
        engine::Ref<HR> self = this;
        button->onClick.AddListener([self, s] {
            if (self) self->Buy(self.get()->*s.price, s.operation, s.newPrice);
        });
    }
    UpgradePanel::SetShown(UIList, false);
    panelReady_ = true;
}

void HR::RefreshLabels() {
    UpgradePanel::RefreshPrice(hireWorkerUI.get(), IsFullWorker(), RestGoldForHire);
    UpgradePanel::RefreshPrice(upgradeSpeedUI.get(), IsFullSpeed(), RestGoldForSpeed);
    UpgradePanel::RefreshPrice(upgradeCapacityUI.get(), IsFullCapacity(), RestGoldForCapacity);
}

void HR::CheckMoney() {
    const int money = NowMoney();
    UpgradePanel::CheckMoney(upgradeSpeedUI.get(), IsFullSpeed(), RestGoldForSpeed, money, notEnoughMoneyColor);
    UpgradePanel::CheckMoney(upgradeCapacityUI.get(), IsFullCapacity(), RestGoldForCapacity, money,
                             notEnoughMoneyColor);
    UpgradePanel::CheckMoney(hireWorkerUI.get(), IsFullWorker(), RestGoldForHire, money, notEnoughMoneyColor);
}

void HR::Buy(int& price, bool (HR::*operation)(), int (HR::*newPrice)() const) {
    ::GoldManager* gold = Gold();
    if (!gold || gold->NowMoney() < price) return;
    gold->SetNowMoney(gold->NowMoney() - price);
    (this->*operation)();
    price = (this->*newPrice)();
    RefreshLabels();
    CheckMoney();
    gold->RefreshText();
}

void HR::Reflect(engine::Reflector& r) {
    r.Field("workerTemplate", workerTemplate);
    r.Field("workerParent", workerParent);
    r.Field("showUIZone", showUIZone);
    r.Field("notEnoughMoneyColor", notEnoughMoneyColor);
    r.Field("UIList", UIList);
    r.Field("hireWorkerUI", hireWorkerUI);
    r.Field("upgradeSpeedUI", upgradeSpeedUI);
    r.Field("upgradeCapacityUI", upgradeCapacityUI);
}

#include "upgrades/director.h"

#include <functional>

#include "data/game_saver.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/player.h"
#include "floor/player_move_speed.h"
#include "floor/producer_manager.h"
#include "floor/trigger_call_back.h"
#include "floor/washing_machine.h"
#include "flow/game_controller.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "upgrades/floor_money.h"
#include "upgrades/ui_target.h"
#include "upgrades/upgrade_panel.h"
#include "upgrades/upgrade_ui.h"

// After the player and the machines, whose prices it reads at Start.
ENGINE_REGISTER_COMPONENT(Director, 100);

const Director::Offer Director::kOffers[3] = {
    {&Director::upgradeSpeedUI, &Director::RestGoldForSpeed, &Director::GoldForSpeed, &Director::IsFullSpeed,
     &Director::UpgradePlayerSpeed},
    {&Director::upgradeCapacityUI, &Director::RestGoldForCapacity, &Director::GoldForCapacity,
     &Director::IsFullCapacity, &Director::UpgradePlayerCapacity},
    {&Director::upgradeWashingUI, &Director::RestGoldForWashing, &Director::GoldForWashing,
     &Director::IsFullWahsing, &Director::UpgradeWashingSpeed},
};

namespace {

// The shape all three purchases share: refused at the last level with its grey line.
bool UpgradeUnlessFull(bool isFull, const char* fullLine, const char* doneLine, const std::function<void()>& upgrade) {
    if (isFull) {
        engine::LogInfo(fullLine);
        return false;
    }
    upgrade();
    engine::LogInfo(doneLine);
    return true;
}

// Only a level entered through start-up has a game state; asking a level
// opened by itself would create a controller.
bool IsPlaying() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->IsStartGameEntered) return false;
    GameController* game = GameController::Instance();
    return game && game->IsPlaying();
}

}  // namespace

int Director::NowMoney() const { return FloorMoney::Get(); }

void Director::SetNowMoney(int v) { FloorMoney::Set(v); }

::Player* Director::Player() const {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->Player() : nullptr;
}

WashingMachine* Director::originMachine() const {
    GameManager* gm = GameManager::Instance();
    ProducerManager* producers = gm ? gm->ProducerManager() : nullptr;
    if (!producers) return nullptr;
    for (const auto& ref : producers->WashingMachinesList())
        if (WashingMachine* m = ref.get()) return m;
    return nullptr;
}

int Director::GoldForSpeed() const {
    ::Player* p = Player();
    PlayerMoveSpeed* move = p ? p->PlayerMove() : nullptr;
    return move ? move->GoldForUpgrade() : 0;
}

bool Director::IsFullSpeed() const {
    ::Player* p = Player();
    PlayerMoveSpeed* move = p ? p->PlayerMove() : nullptr;
    return !move || move->IsFullLevel();
}

int Director::GoldForCapacity() const {
    ::Player* p = Player();
    ::Collector* c = p ? p->Collector() : nullptr;
    return c ? c->GoldForUpdate() : 0;
}

bool Director::IsFullCapacity() const {
    ::Player* p = Player();
    ::Collector* c = p ? p->Collector() : nullptr;
    return !c || c->IsFullLevel();
}

int Director::GoldForWashing() const {
    WashingMachine* m = originMachine();
    return m ? m->GoldForUpdate() : 0;
}

bool Director::IsFullWahsing() const {
    WashingMachine* m = originMachine();
    return !m || m->IsFullLevel();
}

bool Director::UpgradePlayerSpeed() {
    return UpgradeUnlessFull(IsFullSpeed(), "<color=grey>玩家速度已经满级了</color>", "<color=orange>升级玩家速度</color>",
                             [this] { Player()->PlayerMove()->Upgrade(); });
}

bool Director::UpgradePlayerCapacity() {
    return UpgradeUnlessFull(IsFullCapacity(), "<color=grey>玩家容量已经满级了</color>",
                             "<color=orange>升级玩家容量</color>", [this] { Player()->Collector()->Upgrade(); });
}

bool Director::UpgradeWashingSpeed() {
    return UpgradeUnlessFull(IsFullWahsing(), "<color=grey>洗衣机速度已经满级了</color>",
                             "<color=orange>升级洗衣机速度</color>", [] {
                                 for (const auto& ref : GameManager::Instance()->ProducerManager()->WashingMachinesList())
                                     if (WashingMachine* m = ref.get()) m->UpgradeProducer();
                             });
}

void Director::Start() {
    StartRoutine(ResetUI());
    RestGoldForSpeed = GoldForSpeed();
    RestGoldForCapacity = GoldForCapacity();
    // Any active machine: all share one level until the first purchase.
    WashingMachine* machine = engine::FindObjectOfType<WashingMachine>();
    RestGoldForWashing = machine ? machine->GoldForUpdate() : 0;
}

engine::Routine Director::ResetUI() {
    while (!IsPlaying()) co_await engine::NextFrame{};
    engine::LogInfo("<color=green>-Debug- 重设UI</color>");
    // The step as one: without a target nothing is taken over.
    UITarget* target = engine::FindObjectOfType<UITarget>();
    const bool found = target != nullptr;
    if (found) {
        UIList.clear();
        UIList.emplace_back(target->BackgroundMenu());
        upgradeSpeedUI = target->PlayerSpeed();
        upgradeCapacityUI = target->PlayerCapacity();
        upgradeWashingUI = target->WashingSpeed();
        UIList.emplace_back(target->PlayerUpgradeSubmenu());
    } else {
        engine::LogError("Director: no UITarget in the loaded scenes (is GameUI loaded?); the station has no panel");
    }
    co_await engine::NextFrame{};
    if (!found) {
        engine::LogInfo("<color=green>-Debug- 重设UI失败</color>");
        co_return;
    }
    engine::LogInfo("<color=green>-Debug- 重设UI成功</color>");
    for (const Offer& offer : kOffers) RefreshPrice(offer);
    if (TriggerCallBack* zone = showUIZone.get()) {
        zone->m_onTriggerEnter = [this](engine::Collider& other) {
            if (!other.CompareTag("Player")) return;
            ShowPanel(true);
            CheckMoney();
        };
        zone->m_onTriggerExit = [this](engine::Collider& other) {
            if (other.CompareTag("Player")) ShowPanel(false);
        };
    }
    for (const Offer& offer : kOffers) {
        UpgradeUI* ui = (this->*offer.ui).get();
        engine::Button* button = ui ? ui->Button() : nullptr;
        if (!button) continue;
        engine::Ref<Director> self(this);
        button->onClick.AddListener([self, &offer] {
            if (Director* d = self.get()) d->Buy(offer);
        });
    }
    ShowPanel(false);
    panelReady_ = true;
}

void Director::RefreshPrice(const Offer& offer) {
    UpgradePanel::RefreshPrice((this->*offer.ui).get(), (this->*offer.isFull)(), this->*offer.rest);
}

void Director::CheckMoney() {
    for (const Offer& offer : kOffers)
        UpgradePanel::CheckMoney((this->*offer.ui).get(), (this->*offer.isFull)(), this->*offer.rest, NowMoney(),
                                 notEnoughMoneyColor);
}

void Director::Buy(const Offer& offer) {
    int& rest = this->*offer.rest;
    if (NowMoney() < rest) return;
    SetNowMoney(NowMoney() - rest);
    (this->*offer.upgrade)();
    rest = (this->*offer.price)();
    RefreshPrice(offer);
    CheckMoney();
    if (GoldManager* gold = FloorMoney::Manager()) gold->RefreshText();
    GameSaver::Instance().Save();  // phones stop apps without warning: a purchase is kept at once
}

void Director::ShowPanel(bool shown) { UpgradePanel::SetShown(UIList, shown); }

void Director::Reflect(engine::Reflector& r) {
    r.Field("showUIZone", showUIZone);
    r.Field("notEnoughMoneyColor", notEnoughMoneyColor);
    r.Field("UIList", UIList);
    r.Field("upgradeSpeedUI", upgradeSpeedUI);
    r.Field("upgradeCapacityUI", upgradeCapacityUI);
    r.Field("upgradeWashingUI", upgradeWashingUI);
}

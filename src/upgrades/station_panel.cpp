/*
 * Runs a station's shop panel from a table of offers, each a set of member pointers, so one body
 * of code serves stations with different fields and buttons. ResetUI fills those fields from the
 * UITarget and installs the zone and button handlers. From then on control comes from those
 * handlers: entering the zone shows the panel and checks prices, and a tap goes to Buy. The price
 * field named by offer.rest is the shared state: Buy charges it and then replaces it, while the
 * label and money checks read it.
 */
#include "upgrades/station_panel.h"

#include "data/game_saver.h"
#include "floor/floor_money.h"
#include "floor/gold_manager.h"
#include "floor/trigger_call_back.h"
#include "flow/game_controller.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "upgrades/ui_target.h"
#include "upgrades/upgrade_panel.h"
#include "upgrades/upgrade_ui.h"

namespace {

// Found, not made: a level opened by itself has no controller and is never "playing".
bool IsPlaying() {
    GameController* game = engine::FindObjectOfType<GameController>(true);
    return game && game->IsPlaying();
}

}  // namespace

void StationPanel::Start() { StartRoutine(ResetUI()); }

// Returns whether the upgrade ran. At the last level the callback is not called, so a refusal
// changes nothing and only logs fullLine.
bool StationPanel::UpgradeUnlessFull(bool isFull, const char* fullLine, const char* doneLine,
                                     const std::function<void()>& upgrade) {
    if (isFull) {
        engine::LogInfo(fullLine);
        return false;
    }
    upgrade();
    engine::LogInfo(doneLine);
    return true;
}

engine::Routine StationPanel::ResetUI() {
    while (!IsPlaying()) co_await engine::NextFrame{};
    engine::LogInfo("<color=green>-Debug- 重设UI</color>");
    // The step as one: without a target nothing is taken over.
    UITarget* target = engine::FindObjectOfType<UITarget>();
    const bool found = target != nullptr;
    if (found) {
        // Whatever list the scene set is dropped here, but only once a target is known, so a
        // failed lookup leaves it as it was.
        UIList.clear();
        UIList.emplace_back(target->BackgroundMenu());
        // For each offer, calls the getter on the target and stores the result in the station
        // field that offer.ui names; RefreshPrice, CheckMoney and the button wiring below all read
        // the widget back from that field.
        for (const Offer& offer : offers_) this->*offer.ui = (target->*offer.button)();
        UIList.emplace_back((target->*submenu_)());
    } else {
        engine::LogError(name() + ": no UITarget in the loaded scenes (is GameUI loaded?); the station has no panel");
    }
    co_await engine::NextFrame{};
    if (!found) {
        engine::LogInfo("<color=green>-Debug- 重设UI失败</color>");
        co_return;
    }
    engine::LogInfo("<color=green>-Debug- 重设UI成功</color>");
    // Labels are set before PanelFound, so an override finds both the widgets and their texts in
    // place.
    RefreshLabels();
    PanelFound();
    engine::Ref<StationPanel> self(this);
    if (TriggerCallBack* zone = showUIZone.get()) {
        zone->m_onTriggerEnter = [self](engine::Collider& other) {
            if (!self || !other.CompareTag("Player")) return;
            UpgradePanel::SetShown(self->UIList, true);
            self->CheckMoney();
        };
        zone->m_onTriggerExit = [self](engine::Collider& other) {
            if (self && other.CompareTag("Player")) UpgradePanel::SetShown(self->UIList, false);
        };
    }
    for (const Offer& offer : offers_) {
        UpgradeUI* ui = (this->*offer.ui).get();
        engine::Button* button = ui ? ui->Button() : nullptr;
        if (!button) continue;
        // The listener keeps a reference to the offer, not a copy, so the table behind offers_
        // must outlive the button's listeners.
        button->onClick.AddListener([self, &offer] {
            if (self) self->Buy(offer);
        });
    }
    // Hiding comes before the check for a player already inside: in the other order the panel that
    // check opens would be closed again at once.
    UpgradePanel::SetShown(UIList, false);
    panelReady_ = true;
    // Bought (or loaded) under the player: the panel opens without a step off and back.
    if (TriggerCallBack* zone = showUIZone.get()) zone->EnterIfPlayerInside();
}

void StationPanel::RefreshPrice(const Offer& offer) {
    UpgradeUI* ui = (this->*offer.ui).get();
    UpgradePanel::RefreshPrice(ui, (this->*offer.isFull)(), this->*offer.rest);
    if (engine::Text* line = ui ? ui->LevelText() : nullptr) line->text = (this->*offer.gives)();
}

void StationPanel::RefreshLabels() {
    for (const Offer& offer : offers_) RefreshPrice(offer);
}

void StationPanel::CheckMoney() {
    const int money = FloorMoney::Get();
    for (const Offer& offer : offers_)
        UpgradePanel::CheckMoney((this->*offer.ui).get(), (this->*offer.isFull)(), this->*offer.rest, money,
                                 notEnoughMoneyColor);
}

void StationPanel::Buy(const Offer& offer) {
    GoldManager* gold = FloorMoney::Manager();
    // A reference to the station's own field, so the assignment after apply changes what the
    // labels show and what the next tap costs. With 500 in hand and a price of 200, 300 is left
    // and the field then holds the next level's price.
    int& price = this->*offer.rest;
    if (!gold || gold->NowMoney() < price) return;
    gold->SetNowMoney(gold->NowMoney() - price);
    (this->*offer.apply)();
    price = (this->*offer.price)();
    RefreshLabels();
    // Checks every offer again, as the money just spent may have put the other ones out of reach.
    CheckMoney();
    gold->RefreshText();
    GameSaver::Instance().Save();  // phones stop apps without warning: a purchase is kept at once
}

void StationPanel::ReflectPanel(engine::Reflector& r) {
    r.Field("showUIZone", showUIZone);
    r.Field("notEnoughMoneyColor", notEnoughMoneyColor);
    r.Field("UIList", UIList);
}

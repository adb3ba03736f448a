/*
 * Connects the player's upgrade panel to the things it upgrades: walking speed, carrying capacity
 * and station speed. The offer table binds each button to a card, a cached price and the
 * Director's methods for price, full level, purchase and description. Those methods look up the
 * player or the reference station afresh on each call, so nothing here holds a pointer to them. A
 * missing target reads as price 0 and full level, which keeps the purchase methods from reaching
 * for it.
 */
#include "upgrades/director.h"

#include "floor/collector.h"
#include "floor/collector_data.h"
#include "floor/floor_money.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/player.h"
#include "floor/player_move_speed.h"
#include "floor/producer.h"
#include "player/player_move2.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/type_registry.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "upgrades/station_speed.h"
#include "upgrades/ui_target.h"
#include "upgrades/upgrade_panel.h"
#include "upgrades/upgrade_ui.h"

// After the player and the machines, whose prices it reads at Start.
ENGINE_REGISTER_COMPONENT(Director, 100);

namespace {

using Offer = StationPanel::Offer;
// Each row must keep its members together: a price or full-level test from another row would sell
// one upgrade on the terms of another.
const Offer kOffers[] = {
    Offer::Of(&UITarget::PlayerSpeed, &Director::upgradeSpeedUI, &Director::RestGoldForSpeed, &Director::GoldForSpeed,
              &Director::IsFullSpeed, &Director::UpgradePlayerSpeed, &Director::SpeedGives),
    Offer::Of(&UITarget::PlayerCapacity, &Director::upgradeCapacityUI, &Director::RestGoldForCapacity,
              &Director::GoldForCapacity, &Director::IsFullCapacity, &Director::UpgradePlayerCapacity,
              &Director::CapacityGives),
    Offer::Of(&UITarget::WashingSpeed, &Director::upgradeWashingUI, &Director::RestGoldForWashing,
              &Director::GoldForWashing, &Director::IsFullWahsing, &Director::UpgradeWashingSpeed,
              &Director::WashingGives),
};

}  // namespace

Director::Director() : StationPanel(&UITarget::PlayerUpgradeSubmenu, kOffers) { notEnoughMoneyColor = {1, 1, 1, 1}; }

// The balance lives in FloorMoney; no copy is kept here that could fall behind it.
int Director::NowMoney() const { return FloorMoney::Get(); }

void Director::SetNowMoney(int v) { FloorMoney::Set(v); }

::Player* Director::Player() const {
    // With no GameManager the result is null, as it is with no player; the price, full-level and
    // description methods below check for that.
    GameManager* gm = GameManager::Instance();
    return gm ? gm->Player() : nullptr;
}

int Director::GoldForSpeed() const {
    ::Player* p = Player();
    PlayerMoveSpeed* move = p ? p->PlayerMove() : nullptr;
    return move ? move->GoldForUpgrade() : 0;
}

bool Director::IsFullSpeed() const {
    ::Player* p = Player();
    PlayerMoveSpeed* move = p ? p->PlayerMove() : nullptr;
    // A missing player or movement counts as full, so its price of 0 is not offered as a free
    // upgrade.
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
    // One station's price and level stand for all of them, which works because a purchase raises
    // every station by one level.
    const Producer* m = ReferenceStation();
    return m ? m->GoldForUpdate() : 0;
}

bool Director::IsFullWahsing() const {
    const Producer* m = ReferenceStation();
    return !m || m->IsFullLevel();
}

std::string Director::SpeedGives() const {
    ::Player* p = Player();
    // The speed table is read through PlayerMove2, so a player with another kind of movement gets
    // an empty description although its price and level still work.
    const auto* move = p ? dynamic_cast<const PlayerMove2*>(p->PlayerMove()) : nullptr;
    if (!move) return {};
    return UpgradePanel::NextLevelText(move->moveDataList, move->MoveLevel(),
                                       [](const MoveData& row) { return UpgradePanel::OneDecimal(row.moveSpeed); });
}

std::string Director::CapacityGives() const {
    ::Player* p = Player();
    const ::Collector* c = p ? p->Collector() : nullptr;
    // Without a collector there is no table to read a next level from, so the description stays
    // empty.
    if (!c) return {};
    return UpgradePanel::NextLevelText(c->CollectorDataList(), c->CollectorLevel(),
                                       [](const CollectorData& row) { return std::to_string(row.MaxCollectCount()); });
}

std::string Director::WashingGives() const { return StationSpeedGives(); }

bool Director::UpgradePlayerSpeed() {
    // The action follows Player() and PlayerMove() without null checks; it relies on IsFullSpeed()
    // being true when either is missing, which refuses the upgrade first.
    return UpgradeUnlessFull(IsFullSpeed(), "<color=grey>玩家速度已经满级了</color>", "<color=orange>升级玩家速度</color>",
                             [this] { Player()->PlayerMove()->Upgrade(); });
}

bool Director::UpgradePlayerCapacity() {
    // Here too the full-level test stands in for the null checks on the player and its collector.
    return UpgradeUnlessFull(IsFullCapacity(), "<color=grey>玩家容量已经满级了</color>",
                             "<color=orange>升级玩家容量</color>", [this] { Player()->Collector()->Upgrade(); });
}

bool Director::UpgradeWashingSpeed() {
    return UpgradeUnlessFull(IsFullWahsing(), "<color=grey>洗衣机速度已经满级了</color>",
                             "<color=orange>升级洗衣机速度</color>", UpgradeSpeedStations);
}

void Director::Start() {
    StationPanel::Start();
    // The cached prices are 0 until this point. They are copies, so a level changed later does not
    // show in them until they are written again.
    RestGoldForSpeed = GoldForSpeed();
    RestGoldForCapacity = GoldForCapacity();
    RestGoldForWashing = GoldForWashing();
}

void Director::PanelFound() {
    // The interface is loaded with every level: a title set here is gone in the next.
    UpgradeUI* ui = upgradeWashingUI.get();
    // A missing card or text leaves title null and skips the change, and an empty stationsTitle
    // keeps the text the interface came with.
    if (engine::Text* title = ui ? ui->TitleText() : nullptr; title && !stationsTitle.empty()) title->text = stationsTitle;
}

void Director::Reflect(engine::Reflector& r) {
    ReflectPanel(r);
    r.Field("upgradeSpeedUI", upgradeSpeedUI);
    r.Field("upgradeCapacityUI", upgradeCapacityUI);
    r.Field("upgradeWashingUI", upgradeWashingUI);
    r.Field("stationsTitle", stationsTitle);
}

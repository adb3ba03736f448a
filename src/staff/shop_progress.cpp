/*
 * Restores a level's saved shop in two passes, then copies the scene back into the same record
 * frame by frame. Write compares a purchase total from before and after the copy, and a rise makes
 * LateUpdate save at once. Both the second pass and the writing stand down unless the game manager
 * met on waking is still the current one.
 */
#include "staff/shop_progress.h"

#include "data/game_consts.h"
#include "data/game_saver.h"
#include "floor/game_manager.h"
#include "platform/type_registry.h"
#include "upgrades/shop_record.h"

// After the machines' Start, before the director's (100).
ENGINE_REGISTER_COMPONENT(ShopProgress, 50);

namespace {

// What has been bought: it only grows while a level is played.
long long Bought(const ObjShop& shop) {
    // Three hires, two bought zones and track levels 1 and 2 give 3 + 2 + 3 = 8. A part-paid zone
    // adds nothing, so paying coins in is no purchase.
    long long n = shop.staffHired;
    for (const ObjShopZone& z : shop.zones) n += z.bought;
    for (const ObjShopTrack& t : shop.upgrades) n += t.level;
    return n;
}

}  // namespace

bool ShopProgress::OwnLevel() const { return levelID_ != 0 && registry_ && registry_.get() == GameManager::Instance(); }

void ShopProgress::Awake() {
    levelID_ = ShopRecord::LevelID();
    if (levelID_ == 0) return;
    registry_ = GameManager::Instance();
    zones_ = FindShopZones();
    // Held by Ref: once this scene is gone the hook does nothing (the next level sets its own).
    engine::Ref<ShopProgress> self(this);
    GameSaver::Instance().SetBeforeSave([self] {
        if (ShopProgress* p = self.get()) p->Write();
    });
    ObjShop* saved = ShopRecord::Find(levelID_);
    if (!saved) return;
    rebuilt_ = *saved;
    RebuildShop(zones_, rebuilt_);
    if (saved->floorCash > 0) {
        if (ObjItem* coin = GameSaver::Instance().Record().bag.GetItem(GameConsts::Coin)) coin->Add(saved->floorCash);
        // Cleared once credited, or the same cash could be paid again on another load.
        saved->floorCash = 0;
    }
    engine::LogInfo("ShopProgress: the shop of level " + std::to_string(saved->levelID) + " is rebuilt as it was left");
}

void ShopProgress::Start() {
    if (OwnLevel()) RebuildAfterStart(rebuilt_);
}

bool ShopProgress::Write() {
    if (!OwnLevel()) return false;
    ObjShop* shop = ShopRecord::Get(levelID_);
    const long long before = Bought(*shop);
    reader_.Read(zones_, *shop);
    return Bought(*shop) > before;
}

void ShopProgress::LateUpdate() {
    if (Write()) GameSaver::Instance().Save();
}

void ShopProgress::Forget() {
    const int32_t id = levelID_;
    // Cleared before the save below, which runs the hook set in Awake: with the id still set,
    // Write would put the shop back into the record.
    levelID_ = 0;
    if (id == 0) return;
    GameSaver::Instance().Record().ForgetShop(id);
    GameSaver::Instance().Save();
    engine::LogInfo("ShopProgress: the shop of level " + std::to_string(id) + " is forgotten");
}

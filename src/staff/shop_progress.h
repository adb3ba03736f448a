// ShopProgress: keeps the shop the player builds in a level across loads
// (the record's ObjShop of the level, shop_state.h), in a level entered
// through start-up; opened by itself a level keeps nothing.
//
//   Awake       the saved shop is rebuilt before any object of the level
//               starts, and the cash that lay on its floor is credited
//   Start       the washing level, once the machines have started (its
//               order: after theirs, before the director's, which reads
//               the prices)
//   LateUpdate  the scene's shop is written into the record every frame;
//               a purchase (a zone bought, a track's level up, a hire)
//               saves the record at once, so a phone stopping the app
//               loses nothing bought; every save, whoever makes it,
//               first writes the shop as it is (GameSaver's hook), so no
//               save holds the coins a purchase took without the purchase
//
// The level is taken when the scene wakes: the level loader names the next
// level while the old scene still runs, and the old scene must not write
// into the new level's shop. One per level scene, on the scene's last
// object: its Awake must come after the rest of the scene has woken.
#pragma once
#include "data/obj_shop.h"
#include "platform/engine.h"
#include "staff/shop_state.h"

class GameManager;

class ShopProgress : public engine::Component {
    ENGINE_COMPONENT(ShopProgress)

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Forgets the level's saved shop and stops keeping it, so that loading
    // the level again starts it afresh (the tester build's debug panel).
    void Forget();

private:
    // The level's own registry is the current one (not so while a level change runs).
    bool OwnLevel() const;
    // The scene's shop into the record; whether something was bought since.
    bool Write();

    int32_t levelID_ = 0;  // the level this scene is, taken when it wakes; 0: nothing is kept
    engine::Ref<GameManager> registry_;
    ShopZones zones_;
    ShopReader reader_;
    ObjShop rebuilt_;  // the shop rebuilt at Awake
};

/*
 * Moves money from the player into a zone's price, a step per frame, for as long as the player
 * stands in the zone. Start installs the trigger handlers; OnEnter starts the drain routine and
 * OnExit stops it. The routine holds no amounts of its own: it reads the money and the remaining
 * price afresh each frame, so a stopped drain leaves what was paid in place and the next entry
 * goes on from there. On the last payment it pushes the player out, runs upgradeAction and saves,
 * in that order.
 */
#include "upgrades/upgrade_area.h"

#include <algorithm>
#include <string>

#include "data/game_saver.h"
#include "floor/game_manager.h"
#include "floor/player.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/tween/tween_animation.h"
#include "platform/type_registry.h"
#include "platform/ui/text_mesh.h"
#include "floor/floor_money.h"
#include "upgrades/unlock_area.h"

ENGINE_REGISTER_COMPONENT(UpgradeArea);

int UpgradeArea::NowMoney() const { return FloorMoney::Get(); }

void UpgradeArea::SetNowMoney(int v) { FloorMoney::Set(v); }

int UpgradeArea::RestGoldForUnlock() const {
    UnlockArea* unlock = unlockArea.get();
    // Without an UnlockArea the price reads as 0, and SetRestGoldForUnlock drops what it is given.
    return unlock ? unlock->RestGoldForUnlock : 0;
}

void UpgradeArea::SetRestGoldForUnlock(int v) {
    if (UnlockArea* unlock = unlockArea.get()) unlock->RestGoldForUnlock = v;
}

void UpgradeArea::RefreshText() {
    if (engine::TextMesh* t = priceText.get()) t->text = std::to_string(RestGoldForUnlock());
}

void UpgradeArea::PlayAnimation() {
    if (HasStartedAnimation) return;
    HasStartedAnimation = true;
    if (engine::TweenAnimation* a = areaAnimation.get()) {
        a->Rewind();
        a->Play();
    }
}

void UpgradeArea::Start() {
    TriggerCallBack::Start();
    DataCheck();
    unlockArea = GetComponent<UnlockArea>();
    m_onTriggerEnter = [this](engine::Collider& other) { OnEnter(other); };
    m_onTriggerExit = [this](engine::Collider& other) { OnExit(other); };
}

void UpgradeArea::DataCheck() {
    // Only reports the bad setting; the zone still starts, and the drain routine itself refuses to
    // pay with such a step.
    if (minusMoneyPerFrame > 0) return;
    engine::Transform* parent = transform()->parent();
    const std::string parentName = parent ? parent->gameObject()->name() : std::string();
    engine::LogError(parentName + "升级区每帧减钱<=0，请检查数据设置");
}

void UpgradeArea::OnEnter(engine::Collider& other) {
    if (!other.CompareTag("Player") || NowMoney() <= 0) return;
    drainStarted_ = true;
    minusMoneyRoutine = StartRoutine(OnAreaEnter());
}

void UpgradeArea::OnExit(engine::Collider& other) {
    // An entry without money starts no routine, so there is nothing to rewind or stop until a
    // first drain has set drainStarted_. The flag is not cleared afterwards.
    if (!other.CompareTag("Player") || !drainStarted_) return;
    engine::LogInfo("<color=green>-Debug-倒带</color>");
    // A stopped routine does not reach the rewind at its own end, so leaving has to do it here.
    RewindAnimation();
    StopRoutine(minusMoneyRoutine);
}

engine::Routine UpgradeArea::OnAreaEnter() {
    if (engine::TweenAnimation* a = areaAnimation.get()) a->Play();
    while (NowMoney() > 0) {
        // A step of 0 or less (reported at start) would never finish or would
        // create money: such an area takes nothing and stops.
        const int pay = std::min({NowMoney(), RestGoldForUnlock(), minusMoneyPerFrame});
        // The smallest of the three amounts keeps both money and price from going below 0: with 25
        // in hand, 100 to pay and a step of 10, the frames pay 10, 10 and 5, leaving 75. A payment
        // of 0 is let through when the price is already 0, so a free zone unlocks on entry.
        if (pay < 0 || (pay == 0 && RestGoldForUnlock() > 0)) break;
        SetNowMoney(NowMoney() - pay);
        SetRestGoldForUnlock(RestGoldForUnlock() - pay);
        RefreshText();
        if (RestGoldForUnlock() > 0) {
            co_await engine::NextFrame{};
            continue;
        }
        // The push needs this zone's collider and position, and upgradeAction may hide this very
        // object, so the push goes first.
        if (!notPushPlayerOut) PushPlayerOut();
        upgradeAction();
        // Saving after upgradeAction lets the record be written with the unlock already carried
        // out.
        GameSaver::Instance().Save();  // phones stop apps without warning: a purchase is kept at once
        break;
    }
    RewindAnimation();
}

void UpgradeArea::PushPlayerOut() {
    GameManager* gm = GameManager::Instance();
    ::Player* player = gm ? gm->Player() : nullptr;
    engine::Collider* zone = Collider();
    if (!player || !zone) return;
    auto* controller = player->GetComponent<engine::CharacterController>();
    // A player whose controller no longer touches the zone is left where they are.
    if (!controller || !zone->bounds().Intersects(controller->bounds())) return;
    const engine::Vector3 p = player->transform()->position();
    // Centre minus half the depth: a zone at z 10 with a half depth of 2 puts the player at z 8.
    // Their x and height stay the same.
    const float edge = transform()->position().z - zone->bounds().extents.z;
    player->transform()->setPosition({p.x, p.y, edge});
}

void UpgradeArea::RewindAnimation() {
    if (engine::TweenAnimation* a = areaAnimation.get()) a->Rewind();
}

void UpgradeArea::Reflect(engine::Reflector& r) {
    r.Field("priceText", priceText);
    r.Field("areaAnimation", areaAnimation);
    r.Field("minusMoneyPerFrame", minusMoneyPerFrame);
    r.Field("notPushPlayerOut", notPushPlayerOut);
}

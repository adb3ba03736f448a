// The autopilot's purchases: unlock zones walked onto, panel buttons tapped
// at the director's and the HR station (see autopilot.h).
#include <algorithm>
#include <vector>

#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/trigger_call_back.h"
#include "flow/game_controller.h"
#include "flow/ui_game_prepare.h"
#include "flow/ui_game_win.h"
#include "platform/engine.h"
#include "platform/host/headless_host.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "sim/autopilot.h"
#include "sim/sim_clicker.h"
#include "staff/hr.h"
#include "upgrades/director.h"
#include "upgrades/ui_target.h"
#include "upgrades/unlock_area.h"
#include "upgrades/upgrade_ui.h"

namespace {

constexpr float kTapAfter = 0.3f;      // seconds in a station's zone before tapping (the panel opens on entry)
constexpr float kLeaveZoneAfter = 1.5f;  // seconds in a zone with nothing to tap or nothing drained
constexpr float kRetryAfter = 10.0f;   // seconds before the same station is tried again

int Money() {
    GameManager* gm = GameManager::Instance();
    ::GoldManager* gold = gm ? gm->GoldManager() : nullptr;
    return gold ? gold->NowMoney() : 0;
}

bool Inside(const engine::Component* zone, const engine::Vector3& p) {
    const engine::Collider* c = zone ? zone->GetComponent<engine::Collider>() : nullptr;
    if (!c) return false;
    const engine::Bounds b = c->bounds();
    return p.x >= b.min().x && p.x <= b.max().x && p.z >= b.min().z && p.z <= b.max().z;
}

// The cheapest unlock zone in sight that is not paid yet.
UnlockArea* CheapestZone(const AutopilotSight& sight) {
    UnlockArea* best = nullptr;
    for (const auto& ref : sight.zones)
        if (UnlockArea* z = ref.get(); z && z->gameObject()->activeInHierarchy() && z->RestGoldForUnlock > 0 &&
                                       (!best || z->RestGoldForUnlock < best->RestGoldForUnlock))
            best = z;
    return best;
}

struct Offer {
    TriggerCallBack* station = nullptr;
    const UpgradeUI* ui = nullptr;
    int price = 0;
};

// The cheapest offer the stations in play sell now that `ok` accepts by its
// price, hires first on equal prices (no hires for a player who never hires).
// Whether an offer is on sale is asked only of those `ok` accepts: it costs more.
template <class Ok> Offer CheapestOffer(const AutopilotSight& sight, bool hires, Ok ok) {
    Offer best;
    const UITarget* panel = sight.panel.get();
    if (!panel) return best;
    auto consider = [&](TriggerCallBack* station, const UpgradeUI* ui, int price, auto full) {
        if (best.station && price >= best.price) return;
        if (!ok(price) || !station || !ui || !ui->Button() || full()) return;
        best = Offer{station, ui, price};
    };
    if (HR* hr = sight.hr.get(); hr && hr->isActiveAndEnabled() && hr->PanelReady()) {
        TriggerCallBack* zone = hr->showUIZone.get();
        if (hires) consider(zone, panel->WorkerHire(), hr->RestGoldForHire, [hr] { return hr->IsFullWorker(); });
        consider(zone, panel->WorkerSpeed(), hr->RestGoldForSpeed, [hr] { return hr->IsFullSpeed(); });
        consider(zone, panel->WorkerCapacity(), hr->RestGoldForCapacity, [hr] { return hr->IsFullCapacity(); });
    }
    if (Director* d = sight.director.get(); d && d->isActiveAndEnabled() && d->IsPanelReady()) {
        TriggerCallBack* zone = d->showUIZone.get();
        consider(zone, panel->PlayerCapacity(), d->RestGoldForCapacity, [d] { return d->IsFullCapacity(); });
        consider(zone, panel->PlayerSpeed(), d->RestGoldForSpeed, [d] { return d->IsFullSpeed(); });
        consider(zone, panel->WashingSpeed(), d->RestGoldForWashing, [d] { return d->IsFullWahsing(); });
    }
    return best;
}

}  // namespace

bool Autopilot::ChooseShopping(const engine::Vector3& here, Target& target, bool& stand) {
    const float dt = engine::Time::deltaTime();
    stationCooldown_ = std::max(0.0f, stationCooldown_ - dt);
    if (errand_.tap != TapStage::None) {
        stand = true;
        return true;
    }
    const int money = Money();
    if (UnlockArea* zone = errand_.zone.get(); zone && zone->isActiveAndEnabled()) {
        if (Inside(zone, here)) {
            // Standing on it: it drains while the rest falls; a zone entered
            // before the money came starts nothing, so walk out and back in.
            const bool draining = zone->RestGoldForUnlock < errand_.price;
            errand_.price = zone->RestGoldForUnlock;
            errand_.insideSeconds = draining ? 0 : errand_.insideSeconds + dt;
            if (errand_.insideSeconds < kLeaveZoneAfter) {
                stand = true;
                return true;
            }
            // Entered with no money, it drains only once walked out and back
            // in: work elsewhere for a while first.
            errand_ = Errand{};
            stationCooldown_ = kRetryAfter;
            return false;
        }
        if (money > 0) {
            errand_.price = zone->RestGoldForUnlock;
            target.position = zone->transform()->position();
            target.area = nullptr;
            return true;
        }
    }
    if (TriggerCallBack* station = errand_.station.get(); station && station->isActiveAndEnabled()) {
        if (!Inside(station, here)) {
            target.position = station->transform()->position();
            target.area = nullptr;
            return true;
        }
        errand_.insideSeconds += dt;
        stand = true;
        if (errand_.insideSeconds < kTapAfter) return true;
        if (SimClicker::FindClickable(errand_.button, errand_.tapPoint)) {
            errand_.tap = TapStage::PressNext;
            return true;
        }
        if (errand_.insideSeconds < kLeaveZoneAfter) return true;
        errand_ = Errand{};  // nothing to tap after all: try again later
        stationCooldown_ = kRetryAfter;
        return false;
    }
    errand_ = Errand{};

    UnlockArea* zone = CheapestZone(sight_);
    if (zone && money >= zone->RestGoldForUnlock && stationCooldown_ <= 0) {
        errand_.zone = zone;
        errand_.price = zone->RestGoldForUnlock;
        target.position = zone->transform()->position();
        target.area = nullptr;
        return true;
    }
    if (stationCooldown_ > 0) return false;
    const Offer o = CheapestOffer(sight_, profile_.hires, [&](int price) {
        return price <= money && (!zone || LeavesZoneInReach(price, zone->RestGoldForUnlock));
    });
    if (!o.station) return false;
    errand_.station = o.station;
    errand_.button = o.ui->Button()->gameObject()->name();
    errand_.price = o.price;
    target.position = o.station->transform()->position();
    target.area = nullptr;
    return true;
}

bool Autopilot::TapNextOnWin() {
    if (errand_.tap != TapStage::None) return true;
    const GameController* controller = sight_.controller.get();
    const EGameState state = controller ? controller->GameState() : EGameState::None;
    engine::Button* button = nullptr;
    if (state == EGameState::GameWin) {
        wonLevel_ = true;
        const UIGameWin* panel = sight_.winPanel.get();
        button = panel ? panel->m_nextBtn.get() : nullptr;
    } else if (state == EGameState::GamePrepare && wonLevel_) {
        const UIGamePrepare* panel = sight_.preparePanel.get();
        button = panel ? panel->m_startBtn.get() : nullptr;
    } else {
        if (state == EGameState::GamePlaying) wonLevel_ = false;
        return false;
    }
    if (button && SimClicker::FindClickable(button->gameObject()->name(), errand_.tapPoint))
        errand_.tap = TapStage::PressNext;
    return true;  // nothing else to do off a level in play
}

bool Autopilot::Tap(engine::HeadlessHost& host) {
    if (errand_.tap == TapStage::None) return false;
    if (pressed_) {
        Release(host);  // let go of the stick first
        return true;
    }
    if (errand_.tap == TapStage::PressNext) {
        host.PointerDown(errand_.tapPoint);
        errand_.tap = TapStage::ReleaseNext;
        return true;
    }
    host.PointerUp(errand_.tapPoint);
    errand_ = Errand{};
    stationCooldown_ = 1.0f;  // let the panel settle before the next choice
    return true;
}

/*
 * Gives the saved shop one table of readers and raisers for levels that live on the player's
 * components, the roster and the stations. Where the object behind a track is missing, its reader
 * returns -1 and its raiser does nothing. Four tracks are set directly to a bounded number, while
 * the washing level is climbed through repeated upgrades.
 */
#include "staff/shop_tracks.h"

#include <algorithm>

#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/player.h"
#include "floor/producer.h"
#include "platform/engine.h"
#include "player/player_move2.h"
#include "staff/hr.h"
#include "staff/worker_manager.h"
#include "staff/worker_move.h"
#include "upgrades/station_speed.h"

namespace {

GameManager* Registry() { return GameManager::Instance(); }

PlayerMove2* Mover() {
    ::Player* p = Registry() ? Registry()->Player() : nullptr;
    // A player moved by another type of component gives null here, so the track reads as absent.
    return p ? dynamic_cast<PlayerMove2*>(p->PlayerMoveComponent()) : nullptr;
}

Collector* PlayerCollector() {
    ::Player* p = Registry() ? Registry()->Player() : nullptr;
    return p ? p->Collector() : nullptr;
}

WorkerManager* Roster() { return Registry() ? Registry()->WorkerManager() : nullptr; }

// The staff template, whose tables bound the staff's levels; found once per call, at rebuild only.
template <class Part> Part* TemplatePart() {
    const HR* hr = engine::FindObjectOfType<HR>(true);
    engine::GameObject* tpl = hr ? hr->workerTemplate.get() : nullptr;
    return tpl ? tpl->GetComponent<Part>() : nullptr;
}

// `current` raised to `saved` within [0, max]; unchanged when the table is empty.
int Raised(int current, int saved, int max) { return max < 0 ? current : std::clamp(std::max(current, saved), 0, max); }

int PlayerSpeed() {
    const PlayerMove2* m = Mover();
    return m ? m->MoveLevel() : -1;
}
void RaisePlayerSpeed(int level) {
    // With 1 in the scene, 4 saved and a top level of 3 the result is 3; with 2 in the scene and 0
    // saved it stays 2.
    if (PlayerMove2* m = Mover()) m->moveLevel = Raised(m->moveLevel, level, m->MaxLevel());
}

int PlayerCapacity() {
    const Collector* c = PlayerCollector();
    return c ? c->CollectorLevel() : -1;
}
void RaisePlayerCapacity(int level) {
    if (Collector* c = PlayerCollector()) c->collectorLevel = Raised(c->collectorLevel, level, c->MaxLevel());
}

int WashingSpeed() {
    const Producer* m = ReferenceStation();
    return m ? m->NowLevel() : -1;
}
void RaiseWashingSpeed(int level) {
    Producer* first = ReferenceStation();
    // The first station's level stands for all of them. From level 0, a saved 3 runs three
    // upgrades; the full-level test ends the loop when the saved level lies past the table.
    if (!first) return;
    // As the director's purchase: every station one level at a time.
    while (first->NowLevel() < level && !first->IsFullLevel()) UpgradeSpeedStations();
}

int StaffSpeed() {
    const WorkerManager* r = Roster();
    return r ? r->WorkerSpeedLevel() : -1;
}
void RaiseStaffSpeed(int level) {
    WorkerManager* r = Roster();
    const WorkerMove* move = TemplatePart<WorkerMove>();
    // The roster's level counts steps above the template's own, so its limit is the room the
    // template has left: a top of 5 on a template at 1 allows 4. This must run before HR's Start
    // raises the template, or the room would come out too small.
    if (r && move) r->SetWorkerSpeedLevel(Raised(r->WorkerSpeedLevel(), level, move->MaxLevel() - move->MoveLevel()));
}

int StaffCapacity() {
    const WorkerManager* r = Roster();
    return r ? r->WorkerCapacityLevel() : -1;
}
void RaiseStaffCapacity(int level) {
    WorkerManager* r = Roster();
    const Collector* c = TemplatePart<Collector>();
    if (r && c)
        r->SetWorkerCapacityLevel(Raised(r->WorkerCapacityLevel(), level, c->MaxLevel() - c->CollectorLevel()));
}

}  // namespace

// The names are keys into saved shops: a renamed track would no longer find its stored level.
const std::array<ShopTrack, 5> kShopTracks = {{
    {"playerSpeed", false, PlayerSpeed, RaisePlayerSpeed},
    {"playerCapacity", false, PlayerCapacity, RaisePlayerCapacity},
    {"washingSpeed", true, WashingSpeed, RaiseWashingSpeed},
    {"staffSpeed", false, StaffSpeed, RaiseStaffSpeed},
    {"staffCapacity", false, StaffCapacity, RaiseStaffCapacity},
}};

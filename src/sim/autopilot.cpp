#include "sim/autopilot.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "customers/counter_producer.h"
#include "customers/new_counter_producer.h"
#include "floor/collectable_item.h"
#include "floor/collecting_area.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/player.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "player/player_move2.h"
#include "customers/waste_basket.h"
#include "flow/game_controller.h"
#include "flow/ui_game_prepare.h"
#include "flow/ui_game_win.h"
#include "staff/hr.h"
#include "upgrades/director.h"
#include "upgrades/level_goal.h"
#include "upgrades/ui_target.h"
#include "upgrades/unlock_area.h"
#include "upgrades/upgrade_ui.h"
#include "platform/host/headless_host.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace {

// The autopilot of the run now (one per run).
const Autopilot* g_current = nullptr;

constexpr float kArrive = 0.25f;        // closer than this to a target counts as there
constexpr float kFullDragPixels = 120;  // well past the mover's full-speed distance
constexpr float kStuckAfter = 1.0f;     // seconds without headway before stepping aside
constexpr float kSidestep = 0.6f;       // seconds of stepping aside
constexpr float kBackOff = 0.5f;        // seconds of stepping out of an area to enter it again
constexpr float kBasketAfter = 20.0f;   // seconds with a full, unchanged stack before the waste basket
constexpr float kSamePlan = 0.3f;       // targets closer than this are one plan
constexpr float kRepathSeconds = 0.25f;  // the path steered along is planned again this often
constexpr float kStayPatience = 5.0f;   // seconds at a working area without the hands changing before moving on

engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }
float Distance(const engine::Vector3& a, const engine::Vector3& b) { return (Flat(a) - Flat(b)).magnitude(); }

int Carried(const Collector& c, ECollectableItemType kind) {
    int n = 0;
    for (auto& ref : c.CollectedItemList())
        if (engine::GameObject* go = ref.get())
            if (auto* item = go->GetComponent<CollectableItem>(); item && item->CollectableItemType() == kind) ++n;
    return n;
}

bool Active(const engine::Component* c) { return c && c->isActiveAndEnabled(); }

}  // namespace

// The floor's stations that are in play now (a locked machine is inactive),
// looked at once a frame; kept by the autopilot so the lists keep their room.
struct AutopilotShop {
    std::vector<WashingMachine*> machines;
    std::vector<CounterProducer*> drops;
    std::vector<NewCounterProducer*> picks;
    WasteBasket* basket = nullptr;

    void Look(ProducerManager& roster, const AutopilotSight& sight) {
        basket = sight.basket.get();
        machines.clear();
        drops.clear();
        picks.clear();
        for (auto& ref : roster.WashingMachinesList())
            if (WashingMachine* m = ref.get(); Active(m) && m->inputArea && m->outputArea) machines.push_back(m);
        for (auto& ref : roster.CounterProducersList())
            if (CounterProducer* d = ref.get(); Active(d) && d->outputArea) drops.push_back(d);
        for (auto& ref : roster.NewCounterProducersList())
            if (NewCounterProducer* p = ref.get(); Active(p) && p->inputArea) picks.push_back(p);
    }
    int MachineRoom() const {
        int room = 0;
        for (WashingMachine* m : machines) room += std::max(0, m->MaxInputAreaCount() - m->NowInputAreaCount());
        return room;
    }
};

namespace {

// Cash bundles at rest, nearest first.
bool NearestCash(const AutopilotSight& sight, const engine::Vector3& from, engine::Vector3& out) {
    float best = std::numeric_limits<float>::infinity();
    for (const AutopilotSight::Cash& c : sight.cash) {
        const CollectableItem* item = c.item.get();
        if (!item || item->IsCollected() || !item->gameObject()->activeInHierarchy()) continue;
        // Still flying; cash at rest is taken even on a desk (the cash sensor reaches it).
        if (const engine::Rigidbody* body = c.body.get(); body && body->velocity().sqrMagnitude() > 0.25f) continue;
        const engine::Vector3 p = item->transform()->position();
        if (p.y > 2.0f) continue;
        if (float d = Distance(p, from); d < best) {
            best = d;
            out = p;
        }
    }
    return best < std::numeric_limits<float>::infinity();
}

// The machine with less waiting; on a tie the one that has washed less (a machine
// bought late is not left idle behind the first ones).
bool Emptier(const WashingMachine& a, const WashingMachine& b) {
    if (a.NowInputAreaCount() != b.NowInputAreaCount()) return a.NowInputAreaCount() < b.NowInputAreaCount();
    return a.WashedCount() < b.WashedCount();
}

bool Working(const Collector& c, bool output) {
    return output ? c.loadRoutine().IsRunning() : c.unloadRoutine.IsRunning();
}

// A carrier standing in `area` should stay while the area still works for it.
// Whether it stands there is asked last: the bounds cost the most.
bool StayAt(const Collector& c, const Producer* p, const CollectingArea* area, bool output) {
    if (!p || !area || !Working(c, output)) return false;
    const bool wanted = output ? !c.IsHandFull() && p->NowOutputAreaCount() > 0
                               : Carried(c, area->CollectableItemType()) > 0 && !p->IsInputAreaFull();
    return wanted && c.IsInside(area);
}

// The nearest of `list` that `ok` accepts, with the area `areaOf` gives.
template <class T, class Ok, class AreaOf>
bool Nearest(const std::vector<T*>& list, const engine::Vector3& here, Ok ok, AreaOf areaOf, CollectingArea*& out) {
    float best = std::numeric_limits<float>::infinity();
    out = nullptr;
    for (T* p : list) {
        if (!ok(p)) continue;
        CollectingArea* area = areaOf(p);
        if (float d = Distance(area->transform()->position(), here); d < best) {
            best = d;
            out = area;
        }
    }
    return out != nullptr;
}

// Whether an area the player stands in is still loading or unloading for it.
bool StayHere(const Collector& c, const AutopilotShop& shop) {
    const bool cleanInHand = Carried(c, ECollectableItemType::CleanCloth) > 0;
    const bool dirtyInHand = Carried(c, ECollectableItemType::DirtyCloth) > 0;
    for (CounterProducer* d : shop.drops)
        if (!cleanInHand && StayAt(c, d, d->outputArea.get(), true)) return true;
    for (WashingMachine* m : shop.machines) {
        if (StayAt(c, m, m->inputArea.get(), false)) return true;
        if (!dirtyInHand && StayAt(c, m, m->outputArea.get(), true)) return true;
    }
    for (NewCounterProducer* p : shop.picks)
        if (StayAt(c, p, p->inputArea.get(), false)) return true;
    return false;
}

CollectingArea* InputOf(Producer* p) { return p->inputArea.get(); }
CollectingArea* OutputOf(Producer* p) { return p->outputArea.get(); }

}  // namespace

void AutopilotSight::Refresh(float dt) {
    if ((refreshIn -= dt) > 0) return;
    refreshIn = kRefreshSeconds;
    // Only the zones a level's goal asks for: on a level without a goal the
    // money stays with the player.
    zones.clear();
    for (LevelGoal* goal : engine::FindObjectsOfType<LevelGoal>(true))
        for (const auto& ref : goal->unlockAreas)
            if (ref) zones.push_back(ref);
    // Loose cash, in the order of the objects: an object's first item is the
    // one it is taken for, and objects and their items are made in the same order.
    cash.clear();
    for (CollectableItem* item : engine::FindObjectsOfType<CollectableItem>()) {
        if (item->IsCollected() || item->CollectableItemType() != ECollectableItemType::Money) continue;
        engine::GameObject* go = item->gameObject();
        if (go->GetComponent<CollectableItem>() == item) cash.push_back(Cash{item, go->GetComponent<engine::Rigidbody>()});
    }
    basket = engine::FindObjectOfType<WasteBasket>();
    panel = engine::FindObjectOfType<UITarget>(true);
    hr = engine::FindObjectOfType<HR>();
    director = engine::FindObjectOfType<Director>();
    controller = engine::FindObjectOfType<GameController>(true);
    winPanel = engine::FindObjectOfType<UIGameWin>(true);
    preparePanel = engine::FindObjectOfType<UIGamePrepare>(true);
}

Autopilot::Autopilot(const AutopilotProfile& profile) : profile_(profile), shop_(std::make_unique<AutopilotShop>()) {
    g_current = this;
}

Autopilot::~Autopilot() {
    if (g_current == this) g_current = nullptr;
}

bool Autopilot::HasStartMoney() { return g_current && g_current->hasStartMoney_; }
int Autopilot::StartMoney() { return g_current ? g_current->startMoney_ : 0; }

bool Autopilot::ChooseTarget(Target& target) {
    GameManager* gm = GameManager::Instance();
    ::Player* player = gm ? gm->Player() : nullptr;
    ::Collector* c = player ? player->Collector() : nullptr;
    ::ProducerManager* roster = gm ? gm->ProducerManager() : nullptr;
    if (!c || !roster) return false;
    shop_->Look(*roster, sight_);
    const AutopilotShop& shop = *shop_;

    // Keep at an area that is still working for us, while the hands change:
    // standing where two areas overlap, the collector works at one of them
    // and the other's items never come.
    if (handSteadySeconds_ < kStayPatience && StayHere(*c, shop)) return false;
    const engine::Vector3 here = player->transform()->position();
    bool stand = false;
    if (ChooseShopping(here, target, stand)) return !stand;
    return ChooseWork(*c, shop, here, target);
}

bool Autopilot::ChooseWork(const Collector& c, const AutopilotShop& shop, const engine::Vector3& here, Target& target) {
    const int dirty = Carried(c, ECollectableItemType::DirtyCloth);
    const int clean = Carried(c, ECollectableItemType::CleanCloth);
    const bool room = !c.IsHandFull();
    auto go = [&](CollectingArea* area) {
        target.position = area->transform()->position();
        target.area = area;
        return true;
    };
    CollectingArea* area = nullptr;

    // A machine with a full output stops washing: it comes first.
    if (room && Nearest(shop.machines, here, [](WashingMachine* m) { return m->NowOutputAreaCount() >= m->MaxOutputAreaCount(); },
                        OutputOf, area))
        return go(area);
    if (dirty > 0) {
        // The machine chosen for this load stays chosen while it has room.
        WashingMachine* best = dirtyTarget_.get();
        if (!Active(best) || best->IsInputAreaFull()) {
            best = nullptr;
            for (WashingMachine* m : shop.machines)
                if (!m->IsInputAreaFull() && (!best || Emptier(*m, *best))) best = m;
        }
        dirtyTarget_ = best;
        if (best) return go(best->inputArea.get());
    }
    if (clean > 0 && Nearest(shop.picks, here, [](NewCounterProducer* p) { return !p->IsInputAreaFull(); }, InputOf, area))
        return go(area);
    if (c.ItemsCountInHand() == 0 && NearestCash(sight_, here, target.position)) {
        target.area = nullptr;
        return true;
    }
    if (room) {
        if (shop.MachineRoom() > dirty &&
            Nearest(shop.drops, here, [](CounterProducer* d) { return d->NowOutputAreaCount() > 0; }, OutputOf, area))
            return go(area);
        const bool pickRoom = std::any_of(shop.picks.begin(), shop.picks.end(),
                                          [](NewCounterProducer* p) { return !p->IsInputAreaFull(); });
        if (pickRoom &&
            Nearest(shop.machines, here, [](WashingMachine* m) { return m->NowOutputAreaCount() > 0; }, OutputOf, area))
            return go(area);
    }
    if (c.ItemsCountInHand() > 0 && NearestCash(sight_, here, target.position)) {
        target.area = nullptr;
        return true;
    }
    // Full hands wait where room will come: a machine that can still wash, a
    // counter whose customers take. A stack that stays full and unchanged for
    // long, or that nothing can ever take, goes into the waste basket.
    const bool giveUp = idleWithItems_ > kBasketAfter;
    if (!giveUp && dirty > 0 &&
        Nearest(shop.machines, here, [](WashingMachine* m) { return !m->IsOutputAreaFull(); }, InputOf, area))
        return go(area);
    if (!giveUp && clean > 0 &&
        Nearest(shop.picks, here, [](NewCounterProducer* p) { return p->EntityCount() > 0; }, InputOf, area))
        return go(area);
    if (!room && shop.basket) {
        target.position = shop.basket->transform()->position();
        target.area = nullptr;
        return true;
    }
    if (Nearest(shop.drops, here, [](CounterProducer*) { return true; }, OutputOf, area))
        return go(area);  // wait for the next customer's clothes
    return false;
}

void Autopilot::WatchHeadway(const Collector& c, float dt) {
    // A full stack that does not change for a long time is stuck in the hands.
    const int carried = c.ItemsCountInHand();
    if (!c.IsHandFull() || carried != lastCarried_) idleWithItems_ = 0;
    else idleWithItems_ += dt;
    handSteadySeconds_ = carried != lastCarried_ ? 0.0f : handSteadySeconds_ + dt;
    lastCarried_ = carried;
}

void Autopilot::BeforeStep(engine::HeadlessHost& host) {
    GameManager* gm = GameManager::Instance();
    ::Player* player = gm ? gm->Player() : nullptr;
    if (!player) {
        Release(host);
        return;
    }
    if (!hasStartMoney_)
        if (::GoldManager* gold = gm->GoldManager()) {
            hasStartMoney_ = true;
            startMoney_ = gold->NowMoney();
        }
    const engine::Vector3 here = player->transform()->position();
    ::Collector* collector = player->Collector();
    sight_.Refresh(host.fixedDeltaTime());
    if (collector) WatchHeadway(*collector, host.fixedDeltaTime());
    if (TapNextOnWin()) {
        if (!Tap(host)) Release(host);
        return;
    }
    if (Tap(host)) return;
    Target chosen;
    bool go = ChooseTarget(chosen);
    ReactLate(host.fixedDeltaTime(), go, chosen);
    const engine::Vector3 target = chosen.position;
    targetArea_ = chosen.area;
    // Standing in the area it wants without the collector working there (it came
    // in while it could not): step out for a moment and come back in.
    if (go && backOffSeconds_ <= 0 && targetArea_ && collector && collector->IsInside(targetArea_.get()) &&
        !Working(*collector, targetArea_->CompareTag("OutputArea")) && (Flat(target) - Flat(here)).magnitude() < 0.6f) {
        backOffSeconds_ = kBackOff;
        engine::Vector3 away = Flat(here) - Flat(target);
        backOffFrom_ = away.magnitude() > 0.05f ? away * (1.0f / away.magnitude()) : engine::Vector3::back();
    }
    if (backOffSeconds_ > 0) {
        backOffSeconds_ -= host.fixedDeltaTime();
        Steer(host, here, here + backOffFrom_ * 2.0f);
        return;
    }
    if (!go || (Flat(target) - Flat(here)).magnitude() < kArrive) {
        Release(host);
        stuckSeconds_ = 0;
        lastPosition_ = here;
        return;
    }
    Steer(host, here, target);
}

void Autopilot::ReactLate(float dt, bool& go, Target& target) {
    if (profile_.reactionSeconds <= 0) return;
    const bool same = go == actedGo_ && (!go || (Distance(target.position, acted_.position) < kSamePlan &&
                                                 target.area.get() == acted_.area.get()));
    planHeld_ = same ? 0.0f : planHeld_ + dt;
    if (planHeld_ >= profile_.reactionSeconds) {
        actedGo_ = go;
        acted_ = target;
        planHeld_ = 0.0f;
    }
    go = actedGo_;
    target = acted_;
}

void Autopilot::Steer(engine::HeadlessHost& host, const engine::Vector3& from, const engine::Vector3& to) {
    const float dt = host.fixedDeltaTime();
    // Round machines and counters along the navmesh: head for the path's next
    // corner. The path is planned again for a new target, else four times a second.
    pathAge_ += dt;
    if (corners_.empty() || pathAge_ >= kRepathSeconds || Distance(to, pathTo_) > 0.05f) {
        pathAge_ = 0;
        pathTo_ = to;
        pathCorner_ = 1;
        auto& nav = engine::World::Current()->GetSystem<engine::NavigationSystem>();
        nav.EnsureBuilt();
        if (nav.mesh().CalculatePath(from, to, corners_) == engine::NavPathStatus::Invalid) corners_.clear();
    }
    while (pathCorner_ + 1 < corners_.size() && Distance(corners_[pathCorner_], from) <= 0.15f) ++pathCorner_;
    const engine::Vector3 next = pathCorner_ < corners_.size() ? corners_[pathCorner_] : to;
    float distance = (Flat(to) - Flat(from)).magnitude();
    engine::Vector3 way = Flat(next) - Flat(from);
    if (way.magnitude() < 1e-4f) way = Flat(to) - Flat(from);
    const float leg = way.magnitude();
    if (leg < 1e-4f) {
        Release(host);
        return;
    }
    engine::Vector2 dir{way.x / leg, way.z / leg};
    // Headway: walking but not getting anywhere means something is in the way.
    if ((Flat(from) - Flat(lastPosition_)).magnitude() < 0.01f && pressed_) stuckSeconds_ += dt;
    else stuckSeconds_ = 0;
    lastPosition_ = from;
    if (stuckSeconds_ > kStuckAfter) {
        sidestepSeconds_ = kSidestep;
        stuckSeconds_ = 0;
    }
    if (sidestepSeconds_ > 0) {
        sidestepSeconds_ -= dt;
        dir = engine::Vector2{dir.x - dir.y, dir.y + dir.x} * 0.7071f;  // 45 degrees to the right
    }
    // Full speed far away, slowing down close to the target so it is not overshot.
    float pixels = distance > 1.0f ? kFullDragPixels : 12.0f + 8.0f * distance;
    if (profile_.speedShare < 1.0f)
        if (const auto* mover = dynamic_cast<const PlayerMove2*>(GameManager::Instance()->Player()->PlayerMoveComponent()))
            pixels = std::min(pixels, std::max(mover->maxSwipeDistance * profile_.speedShare, mover->swipeRejetion + 1.0f));
    engine::Vector2 point = origin_ + dir * pixels;
    if (!pressed_) {
        host.PointerDown(origin_);
        pressed_ = true;
        return;
    }
    host.PointerMove(point);
}

void Autopilot::Release(engine::HeadlessHost& host) {
    if (!pressed_) return;
    host.PointerUp(origin_);
    pressed_ = false;
}

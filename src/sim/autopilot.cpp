#include "sim/autopilot.h"

#include <cmath>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "customers/counter_producer.h"
#include "customers/customer_producer.h"
#include "customers/new_counter_producer.h"
#include "floor/collectable_item.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "floor/player.h"
#include "floor/producer_consistency.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "platform/host/headless_host.h"
#include "platform/nav/navigation_system.h"
#include "platform/world.h"
#include "sim/sim_report.h"

namespace {

bool g_hasStartMoney = false;
int g_startMoney = 0;

constexpr float kArrive = 0.25f;        // closer than this to a target counts as there
constexpr float kFullDragPixels = 120;  // well past the mover's full-speed distance
constexpr float kStuckAfter = 1.0f;     // seconds without headway before stepping aside
constexpr float kSidestep = 0.6f;       // seconds of stepping aside
constexpr float kBackOff = 0.5f;        // seconds of stepping out of an area to enter it again

engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }

int Carried(const Collector& c, ECollectableItemType kind) {
    int n = 0;
    for (auto& ref : c.CollectedItemList())
        if (engine::GameObject* go = ref.get())
            if (auto* item = go->GetComponent<CollectableItem>(); item && item->CollectableItemType() == kind) ++n;
    return n;
}

engine::Vector3 AreaPosition(const CollectingArea* area) { return area->transform()->position(); }

// Cash bundles lying still enough to walk over, nearest first.
bool NearestCash(const engine::Vector3& from, engine::Vector3& out) {
    float best = std::numeric_limits<float>::infinity();
    for (engine::GameObject* go : engine::World::Current()->objects()) {
        if (!go || go->destroyQueued() || !go->activeInHierarchy()) continue;
        auto* item = go->GetComponent<CollectableItem>();
        if (!item || item->IsCollected() || item->CollectableItemType() != ECollectableItemType::Money) continue;
        engine::Vector3 p = go->transform()->position();
        if (p.y > 0.6f) continue;  // still in the air
        float d = (Flat(p) - Flat(from)).magnitude();
        if (d < best) {
            best = d;
            out = p;
        }
    }
    return best < std::numeric_limits<float>::infinity();
}

bool Working(const Collector& c, bool output) {
    return output ? c.loadRoutine().IsRunning() : c.unloadRoutine.IsRunning();
}

// A carrier standing in `area` should stay while the area still works for it.
bool StayAt(const Collector& c, const Producer* p, const CollectingArea* area, bool output) {
    if (!p || !area || !c.IsInside(area) || !Working(c, output)) return false;
    if (output) return !c.IsHandFull() && p->NowOutputAreaCount() > 0;
    return Carried(c, area->CollectableItemType()) > 0 && !p->IsInputAreaFull();
}

}  // namespace

bool Autopilot::HasStartMoney() { return g_hasStartMoney; }
int Autopilot::StartMoney() { return g_startMoney; }

bool Autopilot::ChooseTarget(engine::Vector3& target) {
    targetArea_ = nullptr;
    GameManager* gm = GameManager::Instance();
    ::Player* player = gm ? gm->Player() : nullptr;
    ::Collector* c = player ? player->Collector() : nullptr;
    ::ProducerManager* roster = gm ? gm->ProducerManager() : nullptr;
    if (!c || !roster) return false;
    const engine::Vector3 here = player->transform()->position();

    std::vector<WashingMachine*> machines;
    for (auto& ref : roster->WashingMachinesList())
        if (WashingMachine* m = ref.get(); m && m->isActiveAndEnabled()) machines.push_back(m);
    CounterProducer* drop = nullptr;
    for (auto& ref : roster->CounterProducersList())
        if ((drop = ref.get())) break;
    NewCounterProducer* pick = nullptr;
    for (auto& ref : roster->NewCounterProducersList())
        if (NewCounterProducer* p = ref.get(); p && (!pick || (pick->IsInputAreaFull() && !p->IsInputAreaFull()))) pick = p;

    // Keep at an area that is still working for us.
    if (drop && StayAt(*c, drop, drop->outputArea.get(), true) && Carried(*c, ECollectableItemType::CleanCloth) == 0)
        return false;
    for (WashingMachine* m : machines) {
        if (StayAt(*c, m, m->inputArea.get(), false)) return false;
        if (StayAt(*c, m, m->outputArea.get(), true) && Carried(*c, ECollectableItemType::DirtyCloth) == 0) return false;
    }
    if (pick && StayAt(*c, pick, pick->inputArea.get(), false)) return false;

    if (Carried(*c, ECollectableItemType::DirtyCloth) > 0) {
        // The machine chosen for this load stays chosen while it has room.
        WashingMachine* best = dirtyTarget_.get();
        if (!best || best->IsInputAreaFull()) {
            best = nullptr;
            for (WashingMachine* m : machines)
                if (!m->IsInputAreaFull() && (!best || m->NowInputAreaCount() < best->NowInputAreaCount())) best = m;
        }
        if (!best && !machines.empty()) best = machines.front();  // wait there for room
        dirtyTarget_ = best;
        if (best && best->inputArea) {
            target = AreaPosition(best->inputArea.get());
            targetArea_ = best->inputArea.get();
            return true;
        }
    }
    dirtyTarget_ = nullptr;
    if (Carried(*c, ECollectableItemType::CleanCloth) > 0 && pick && pick->inputArea) {
        target = AreaPosition(pick->inputArea.get());
            targetArea_ = pick->inputArea.get();
        return true;
    }
    if (c->ItemsCountInHand() == 0 && NearestCash(here, target)) return true;
    if (!c->IsHandFull() && drop && drop->outputArea && drop->NowOutputAreaCount() > 0) {
        target = AreaPosition(drop->outputArea.get());
            targetArea_ = drop->outputArea.get();
        return true;
    }
    for (WashingMachine* m : machines)
        if (!c->IsHandFull() && m->NowOutputAreaCount() > 0 && m->outputArea && pick && !pick->IsInputAreaFull()) {
            target = AreaPosition(m->outputArea.get());
            targetArea_ = m->outputArea.get();
            return true;
        }
    if (c->ItemsCountInHand() > 0 && NearestCash(here, target)) return true;
    if (drop && drop->outputArea) {
        target = AreaPosition(drop->outputArea.get());
            targetArea_ = drop->outputArea.get();  // wait for the next customer's clothes
        return true;
    }
    return false;
}

void Autopilot::BeforeStep(engine::HeadlessHost& host) {
    GameManager* gm = GameManager::Instance();
    ::Player* player = gm ? gm->Player() : nullptr;
    if (!player) {
        Release(host);
        return;
    }
    if (!g_hasStartMoney)
        if (::GoldManager* gold = gm->GoldManager()) {
            g_hasStartMoney = true;
            g_startMoney = gold->NowMoney();
        }
    engine::Vector3 target;
    const engine::Vector3 here = player->transform()->position();
    bool go = ChooseTarget(target);
    // Standing in the area it wants without the collector working there (it came
    // in while it could not): step out for a moment and come back in.
    ::Collector* collector = player->Collector();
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

void Autopilot::Steer(engine::HeadlessHost& host, const engine::Vector3& from, const engine::Vector3& to) {
    const float dt = host.fixedDeltaTime();
    // Round machines and counters along the navmesh: head for the path's next corner.
    engine::Vector3 next = to;
    std::vector<engine::Vector3> corners;
    auto& nav = engine::World::Current()->GetSystem<engine::NavigationSystem>();
    nav.EnsureBuilt();
    if (nav.mesh().CalculatePath(from, to, corners) != engine::NavPathStatus::Invalid)
        for (size_t i = 1; i < corners.size(); ++i)
            if ((Flat(corners[i]) - Flat(from)).magnitude() > 0.15f || i + 1 == corners.size()) {
                next = corners[i];
                break;
            }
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

// ---- report keys

namespace {

// The counters keep their own rules: the drop-off counter lists an item from
// the hand-over (before it lands) and the pick-up counter's customers take
// items without using up a landed count.
bool CountsConsistent() {
    bool ok = true;
    for (engine::Component* comp : engine::World::Current()->allComponents()) {
        auto* p = dynamic_cast<Producer*>(comp);
        if (!p || !p->gameObject()->activeInHierarchy()) continue;
        if (auto* drop = dynamic_cast<CounterProducer*>(p)) {
            int listed = static_cast<int>(drop->OutputAreaItemList().size());
            for (auto& ref : drop->OutputAreaItemList()) ok = ok && ref.get();
            ok = ok && listed == drop->ExpressionOutputCount() && drop->NowOutputAreaCount() >= 0 &&
                 drop->NowOutputAreaCount() <= drop->ExpressionOutputCount() &&
                 drop->PredictOutputCount() >= drop->ExpressionOutputCount();
        } else if (auto* pick = dynamic_cast<NewCounterProducer*>(p)) {
            int listed = static_cast<int>(pick->InputAreaItemList().size());
            for (auto& ref : pick->InputAreaItemList()) ok = ok && ref.get();
            ok = ok && listed == pick->NowInputAreaCount() && pick->NowInputAreaCount() >= 0 &&
                 pick->NowInputAreaCount() <= pick->MaxInputAreaCount();
        } else {
            std::vector<std::string> problems;
            ok = ProducerConsistency::Check(*p, problems) && ok;
        }
    }
    return ok;
}

long long BundlesCollected() {
    long long thrown = 0;
    for (NewCounterProducer* p : engine::FindObjectsOfType<NewCounterProducer>(true)) thrown += p->CashThrown();
    long long lying = 0;
    for (engine::GameObject* go : engine::World::Current()->objects()) {
        if (!go || go->destroyQueued() || !go->activeInHierarchy()) continue;
        auto* item = go->GetComponent<CollectableItem>();
        if (item && !item->IsCollected() && item->CollectableItemType() == ECollectableItemType::Money) ++lying;
    }
    return thrown - lying;
}

long long CustomersServed() {
    long long n = 0;
    for (CustomerProducer* s : engine::FindObjectsOfType<CustomerProducer>(true)) n += s->ServedCount();
    return n;
}

nlohmann::ordered_json CashValueField() {
    GameManager* gm = GameManager::Instance();
    ::GoldManager* gold = gm ? gm->GoldManager() : nullptr;
    return gold ? nlohmann::ordered_json(gold->CashValue()) : nlohmann::ordered_json();
}

}  // namespace

SIM_REPORT_FIELD("customersServed", [] { return nlohmann::ordered_json(CustomersServed()); });
SIM_REPORT_FIELD("bundlesCollected", [] { return nlohmann::ordered_json(BundlesCollected()); });
SIM_REPORT_FIELD("cashValue", [] { return CashValueField(); });
SIM_REPORT_FIELD("startMoney", [] {
    return Autopilot::HasStartMoney() ? nlohmann::ordered_json(Autopilot::StartMoney()) : nlohmann::ordered_json();
});
SIM_REPORT_FIELD("countsConsistent", [] { return nlohmann::ordered_json(CountsConsistent()); });

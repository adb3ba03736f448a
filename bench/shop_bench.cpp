// The whole shop per frame: the shipped laundry level fully grown (every
// unlock zone bought: six machines, both counter pairs, the stations; eight
// helpers hired at their top speed and capacity), the game interface loaded
// and the game in play, at a rush hour (customers three times as often and
// twice as many as the scene allows, with the most bundles), the shop full of
// customers and 1,000 cash bundles lying on the floor round it, in one World
// stepped at 60 frames a second. The autopilot plays for two minutes while
// the shop fills; in the measured minute the player stands still, the
// helpers work, and the bench credits the cash customers pay (outside the
// timing). Counters: machinesWorking (the average over the measured frames;
// the shop at work keeps three or more busy) and served (customers served in
// them). Goal: the frame under 0.25 ms (release build).
//
// An hour of the same shop played by the autopilot, as a whole run:
//   build/release/laundry-sim --seconds 3600 --click startBtn --grown --autopilot --seed 1
// (goal: at most 8 s of wall time; its report's wallSeconds).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "customers/customer_producer.h"
#include "customers/new_counter_producer.h"
#include "floor/collectable_item.h"
#include "floor/game_manager.h"
#include "floor/money_rotate.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "flow/game_controller.h"
#include "platform/engine.h"
#include "platform/host/headless_host.h"
#include "playing_level.h"
#include "sim/autopilot.h"
#include "sim/shop_grower.h"
#include "staff/hr.h"
#include "staff/worker_manager.h"

namespace {

constexpr float kSpacing = 0.65f;  // a tight floor: neighbouring pick-up triggers overlap
constexpr int kWarmUpSeconds = 120;

int MachinesWorking(int* machines = nullptr) {
    int n = 0, working = 0;
    for (auto& ref : GameManager::Instance()->ProducerManager()->WashingMachinesList())
        if (WashingMachine* m = ref.get()) {
            ++n;
            working += m->IsWorking();
        }
    if (machines) *machines = n;
    return working;
}

struct GrownShop {
    engine::HeadlessHost host;
    Autopilot autopilot;
    int cash = 0;
    int machinesWorking = 0;  // at the last measured frame

    void Frame() {
        autopilot.BeforeStep(host);
        host.Step();
    }
    // The game's frame alone, the player standing still: outside the timing,
    // the cash customers pay is credited once it lies still inside the walls,
    // as the player's cash sensor would (the 1,000 outside stay).
    void MeasuredFrame(benchmark::State& state) {
        state.PauseTiming();
        for (engine::GameObject* go : host.world().objects()) {
            if (!go || go->destroyQueued() || !go->activeInHierarchy()) continue;
            auto* item = go->GetComponent<CollectableItem>();
            if (!item || item->IsCollected() || item->CollectableItemType() != ECollectableItemType::Money) continue;
            const engine::Vector3 p = go->transform()->position();
            if (std::fabs(p.x) < 10.0f && p.z > -14.0f && p.z < 14.0f && p.y < 1.6f) item->OnMoneyCollected();
        }
        machinesWorking = MachinesWorking();
        state.ResumeTiming();
        host.Step();
    }

    explicit GrownShop(int cashBundles) {
        OpenPlayingLevel(host, "Level_3010101");
        ShopGrower grower;
        for (int i = 0; i < 600 && !grower.Step(); ++i) Frame();
        // Staff at their fastest and strongest, as a shop that has grown for long.
        if (HR* hr = engine::FindObjectOfType<HR>()) {
            while (!hr->IsFullSpeed() && hr->UpgradeWorkerSpeed()) {}
            while (!hr->IsFullCapacity() && hr->UpgradeWorkerCapacity()) {}
        }
        CustomerProducer* spawner = GameManager::Instance()->CustomerProducer();
        // A rush hour: customers come three times as often, twice as many at once,
        // and bring the most bundles the spawner's table knows (at the scene's
        // pace the six machines mostly wait for clothes).
        while (spawner->carryClothesData.nowLevel + 1 < static_cast<int>(spawner->carryClothesData.carryCountDatas.size()))
            spawner->carryClothesData.LevelUp();
        spawner->customerProdecerData.minProduceInterval /= 3;
        spawner->customerProdecerData.maxProduceInterval /= 3;
        spawner->maxCustomerCount *= 2;
        // Two minutes of play, the machines and helpers settled into their
        // rhythm, and on until the shop is full of customers.
        for (int i = 0; i < 60 * kWarmUpSeconds; ++i) Frame();
        for (int i = 0; i < 60 * 120 && spawner->LiveCustomerCount() < spawner->maxCustomerCount; ++i) Frame();
        engine::GameObject* tpl = nullptr;
        for (auto& ref : GameManager::Instance()->ProducerManager()->NewCounterProducersList())
            if (ref) tpl = ref->finalPart.get();
        // Cash on the floor round the shop's walls (outside them: nobody walks there).
        auto lay = [&](float x0, float x1, float z0, float z1) {
            for (float z = z0; z <= z1 && cash < cashBundles; z += kSpacing)
                for (float x = x0; x <= x1 && cash < cashBundles; x += kSpacing, ++cash) {
                    engine::GameObject* c = engine::Instantiate(tpl, {x, 0.1f, z}, engine::Quaternion::identity());
                    c->SetActive(true);
                    c->GetComponent<MoneyRotate>()->LandOnGround();
                }
        };
        if (tpl) {
            lay(10.7f, 14.8f, -19.8f, 19.8f);
            lay(-14.8f, -10.7f, -19.8f, 19.8f);
            lay(-10.0f, 10.0f, -19.8f, -14.7f);
        }
        for (int i = 0; i < 120; ++i) Frame();
    }
};

// machinesWorking: the average over the measured frames; served: customers served during them.
void BM_GrownShopFrame(benchmark::State& state) {
    GrownShop shop(static_cast<int>(state.range(0)));
    CustomerProducer* spawner = GameManager::Instance()->CustomerProducer();
    const long long servedBefore = spawner->ServedCount();
    long long workingFrames = 0, frames = 0;
    for (auto _ : state) {
        shop.MeasuredFrame(state);
        workingFrames += shop.machinesWorking;
        ++frames;
    }
    GameManager* gm = GameManager::Instance();
    int machines = 0;
    MachinesWorking(&machines);
    state.counters["machines"] = machines;
    state.counters["machinesWorking"] = frames ? static_cast<double>(workingFrames) / static_cast<double>(frames) : 0.0;
    state.counters["served"] = static_cast<double>(spawner->ServedCount() - servedBefore);
    state.counters["helpers"] = gm->WorkerManager()->WorkerCount();
    state.counters["customers"] = gm->CustomerProducer()->LiveCustomerCount();
    state.counters["cash"] = shop.cash;
    state.counters["objects"] = static_cast<double>(shop.host.world().objects().size());
}
// A fixed minute of play, so that every run measures the same frames of the seeded game.
BENCHMARK(BM_GrownShopFrame)->Arg(0)->Arg(1000)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace


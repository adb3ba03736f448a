// The whole shop per frame: the shipped laundry level fully grown (every
// unlock zone bought: six machines, both counter pairs, the stations; eight
// helpers hired), the game interface loaded and the game in play, fifteen
// customers in the shop and 1,000 cash bundles lying on the floor round it, in one
// World stepped at 60 frames a second. The autopilot plays while the shop
// fills; in the measured frames the player stands still and the bench
// credits the cash customers pay (outside the timing). Goal: the frame
// under 0.25 ms (release build).
//
// An hour of the same shop played by the autopilot, as a whole run:
//   build/release/laundry-sim --seconds 3600 --click startBtn --grown --autopilot --seed 1
// (goal: at most 15 s of wall time; its report's wallSeconds).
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
#include "staff/worker_manager.h"

namespace {

constexpr float kSpacing = 0.65f;  // a tight floor: neighbouring pick-up triggers overlap

struct GrownShop {
    engine::HeadlessHost host;
    Autopilot autopilot;
    int cash = 0;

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
        state.ResumeTiming();
        host.Step();
    }

    explicit GrownShop(int cashBundles) {
        OpenPlayingLevel(host, "Level_3010101");
        ShopGrower grower;
        for (int i = 0; i < 600 && !grower.Step(); ++i) Frame();
        // Until the shop is full of customers and the helpers are at work.
        CustomerProducer* spawner = GameManager::Instance()->CustomerProducer();
        for (int i = 0; i < 60 * 240 && spawner->LiveCustomerCount() < spawner->maxCustomerCount; ++i) Frame();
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

void BM_GrownShopFrame(benchmark::State& state) {
    GrownShop shop(static_cast<int>(state.range(0)));
    for (auto _ : state) shop.MeasuredFrame(state);
    GameManager* gm = GameManager::Instance();
    int machines = 0, working = 0;
    for (auto& ref : gm->ProducerManager()->WashingMachinesList())
        if (WashingMachine* m = ref.get()) {
            ++machines;
            working += m->IsWorking();
        }
    state.counters["machines"] = machines;
    state.counters["machinesWorking"] = working;
    state.counters["helpers"] = gm->WorkerManager()->WorkerCount();
    state.counters["customers"] = gm->CustomerProducer()->LiveCustomerCount();
    state.counters["cash"] = shop.cash;
    state.counters["objects"] = static_cast<double>(shop.host.world().objects().size());
}
// A fixed ten seconds of play, so that every run measures the same frames of the seeded game.
BENCHMARK(BM_GrownShopFrame)->Arg(0)->Arg(1000)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace


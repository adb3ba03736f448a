// A frame of the shipped laundry level run by hired helpers alone (no player
// input): customers, machines, helpers and the cash they leave on the floor,
// after a minute of warm-up, over the same 30 simulated seconds each time.
// Args: helpers hired at start (with none the shop stands still, which is the
// floor's idle cost). Counters: customers served in the measured frames,
// objects alive. Goal: the frame with 3 helpers under 0.5 ms.
#include <benchmark/benchmark.h>

#include "customers/customer_producer.h"
#include "platform/engine.h"
#include "staff/worker_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_LaundryLevelWithHelpers(benchmark::State& state) {
    engine::World world;
    world.SetHeadless(true);
    world.MakeCurrent();
    engine::LogStream::SetEcho(false);
    engine::Resources::SetRoot(LAUNDRY_ASSETS_DIR);
    engine::Random::InitState(1);
    if (!engine::SceneManager::LoadScene("Level_3010101").isLoaded()) {
        state.SkipWithError("Level_3010101 did not load");
        return;
    }
    WorkerManager* roster = engine::FindObjectOfType<WorkerManager>();
    if (!roster) {
        state.SkipWithError("the level has no WorkerManager");
        return;
    }
    roster->workerCount = static_cast<int>(state.range(0));  // before the roster's Start
    for (int i = 0; i < 60 * 60; ++i) world.Step(kFrame);
    long long servedBefore = 0;
    for (CustomerProducer* s : engine::FindObjectsOfType<CustomerProducer>()) servedBefore += s->ServedCount();
    for (auto _ : state) world.Step(kFrame);
    long long served = -servedBefore;
    for (CustomerProducer* s : engine::FindObjectsOfType<CustomerProducer>()) served += s->ServedCount();
    state.counters["served"] = static_cast<double>(served);
    state.counters["objects"] = static_cast<double>(world.objects().size());
}

}  // namespace

BENCHMARK(BM_LaundryLevelWithHelpers)->Arg(0)->Arg(2)->Arg(3)->Iterations(1800)->Unit(benchmark::kMicrosecond);

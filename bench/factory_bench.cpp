// The factory level with nobody collecting: the shipped level in play, the
// game interface loaded, the workers running the chain and the trucks paying
// onto their cash piles while the player stands still. The cost of a frame
// after 10 simulated minutes and after 2 simulated hours (the thread's CPU
// time, the cheapest of five runs of 600 frames, to see past a busy machine). Goal: the later
// one within 1.3 times the earlier (`ratio`): the piles stop growing at
// their bound, later payments only raise the worth of the bundles lying
// there, so the floor holds as many objects after two hours as after ten
// minutes (`objectsAt10min`, `objectsAt2h`).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>

#include "factory/truck_producer.h"
#include "floor/cash_pile.h"
#include "floor/loose_cash.h"
#include "flow/game_controller.h"
#include "platform/engine.h"
#include "platform/host/headless_host.h"
#include "playing_level.h"

namespace {

constexpr int kFps = 60;
constexpr int kChunk = 600;

struct Factory {
    engine::HeadlessHost host;
    long long frames = 0;

    Factory() {
        OpenPlayingLevel(host, "Level_3010102");
    }
    void RunTo(double minutes) {
        const long long until = static_cast<long long>(minutes * 60 * kFps);
        for (; frames < until; ++frames) host.Step();
    }
    static double ThreadMicros() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    }
    // Microseconds of CPU a frame: the cheapest of five chunks.
    double FrameCost() {
        double best = 1e30;
        for (int chunk = 0; chunk < 5; ++chunk) {
            const double start = ThreadMicros();
            for (int i = 0; i < kChunk; ++i, ++frames) host.Step();
            best = std::min(best, (ThreadMicros() - start) / kChunk);
        }
        return best;
    }
    static long long PileWorth() {
        long long worth = 0;
        for (CashPile* pile : engine::FindObjectsOfType<CashPile>()) worth += pile->Worth();
        return worth;
    }
};

void BM_UncollectedFactoryFrame(benchmark::State& state) {
    for (auto _ : state) {
        Factory factory;
        factory.RunTo(10);
        const double early = factory.FrameCost();
        const double objectsEarly = static_cast<double>(factory.host.world().objects().size());
        const double cashEarly = LooseCash::Current().count();
        factory.RunTo(120);
        const double late = factory.FrameCost();
        state.counters["frameUsAt10min"] = early;
        state.counters["frameUsAt2h"] = late;
        state.counters["ratio"] = late / early;
        state.counters["objectsAt10min"] = objectsEarly;
        state.counters["objectsAt2h"] = static_cast<double>(factory.host.world().objects().size());
        state.counters["cashAt10min"] = cashEarly;
        state.counters["cashAt2h"] = LooseCash::Current().count();
        state.counters["pileWorthAt2h"] = static_cast<double>(Factory::PileWorth());
        long long paid = 0;
        for (TruckProducer* t : engine::FindObjectsOfType<TruckProducer>()) paid += t->BundlesThrown();
        state.counters["truckBundlesAt2h"] = static_cast<double>(paid);
    }
}
BENCHMARK(BM_UncollectedFactoryFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

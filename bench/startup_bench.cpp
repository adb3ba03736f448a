// Start-up of the real laundry-shop program on a private Xvfb, timed from
// its launch: when the first frame is presented (the window shows anything
// but its initial black), when the loading screen shows, and when the
// prepare panel shows (its START button in place: from then on a press
// starts play). Each run is a new player (fresh data directory). Needs Xvfb
// and xdotool:
//   build/release/bench/startup_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>  // before the X11 headers, whose macros it trips on

#include <string>

#include "game_screens.h"

namespace {

using shots::Rgb;
using shots::Shot;

bool AllBlack(const Shot& s) {
    return s.Share({0, 0, s.width, s.height}, [](Rgb c) { return c.r + c.g + c.b < 6; }) > 0.999;
}

void BM_StartUp(benchmark::State& state) {
    double firstSum = 0, loadingSum = 0, prepareSum = 0;
    int runs = 0;
    for (auto _ : state) {
        shots::GameWindowSession game("startup_bench");
        std::string error;
        if (!game.Start(error) || !game.FindWindow(30.0, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        double first = -1, loading = -1, prepare = -1;
        game.GrabUntil(30.0, [&](const Shot& s) {
            if (first < 0 && !AllBlack(s)) first = s.seconds;
            if (loading < 0 && shots::ShowsLoadingScreen(s)) loading = s.seconds;
            if (shots::ShowsPreparePanel(s)) prepare = s.seconds;
            return prepare >= 0;
        });
        game.Close();
        if (prepare < 0) {
            state.SkipWithError("no prepare panel within 30 s");
            return;
        }
        state.SetIterationTime(prepare);
        firstSum += first, loadingSum += loading, prepareSum += prepare;
        ++runs;
    }
    state.counters["first_frame_ms"] = 1000 * firstSum / runs;
    state.counters["loading_ms"] = 1000 * loadingSum / runs;
    state.counters["prepare_ms"] = 1000 * prepareSum / runs;
}
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

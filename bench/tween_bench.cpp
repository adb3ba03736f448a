// Tweens at scale: 10,000 concurrent move tweens advanced once per frame,
// beside a hand-written lerp loop over the same data doing the same work
// (advance time, wrap the loop, ease with OutQuad, write the position).
// The tween runner's goal is to stay within 3x of the hand loop.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace {

using engine::Ease;
using engine::Tween;
using engine::TweenManager;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

Vector3 EndOf(int i) { return {static_cast<float>(i % 100), 1.0f, static_cast<float>(i / 100)}; }
float DurationOf(int i) { return 0.5f + 0.001f * static_cast<float>(i % 500); }

void BM_TweenMoves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Vector3> positions(static_cast<size_t>(n));
    TweenManager m;
    for (int i = 0; i < n; ++i) m.To(&positions[static_cast<size_t>(i)], EndOf(i), DurationOf(i)).SetEase(Ease::OutQuad).SetLoops(-1);
    for (auto _ : state) {
        m.Update(kFrame);
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenMoves)->Arg(1000)->Arg(10000);

// The same work written by hand over flat arrays.
void BM_HandLerpLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    struct Move {
        Vector3 from, to;
        float elapsed = 0.0f, duration = 1.0f;
    };
    std::vector<Vector3> positions(static_cast<size_t>(n));
    std::vector<Move> moves(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) moves[static_cast<size_t>(i)] = {Vector3{}, EndOf(i), 0.0f, DurationOf(i)};
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            Move& mv = moves[static_cast<size_t>(i)];
            mv.elapsed += kFrame;
            if (mv.elapsed >= mv.duration) mv.elapsed -= mv.duration;
            const float e = engine::easing::OutQuad(mv.elapsed / mv.duration);
            positions[static_cast<size_t>(i)] = mv.from + (mv.to - mv.from) * e;
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HandLerpLoop)->Arg(1000)->Arg(10000);

// Churn: a frame that starts 10,000 short moves, and the frames that run them
// to completion (each with a completion action) and remove them.
void BM_TweenStartAndFinish(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Vector3> positions(static_cast<size_t>(n));
    TweenManager m;
    int landed = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            m.To(&positions[static_cast<size_t>(i)], EndOf(i), 0.05f).OnComplete([&landed] { ++landed; });
        for (int f = 0; f < 4; ++f) m.Update(kFrame);
    }
    benchmark::DoNotOptimize(landed);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenStartAndFinish)->Arg(1000)->Arg(10000);

// The game's case: Transforms moved through the World's runner, each step
// checking that its object still lives, beside hand-written position writes.
void BM_TweenTransformMoves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::World world;
    world.SetHeadless(true);
    for (int i = 0; i < n; ++i)
        engine::Tweens::Move(engine::GameObject::Create("Item")->transform(), EndOf(i), DurationOf(i)).SetLoops(-1);
    TweenManager& m = world.GetSystem<engine::TweenSystem>().manager();
    for (auto _ : state) m.Update(kFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenTransformMoves)->Arg(10000);

void BM_HandTransformLerp(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::World world;
    world.SetHeadless(true);
    struct Move {
        engine::Transform* t = nullptr;
        Vector3 from, to;
        float elapsed = 0.0f, duration = 1.0f;
    };
    std::vector<Move> moves(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        moves[static_cast<size_t>(i)] = {engine::GameObject::Create("Item")->transform(), Vector3{}, EndOf(i), 0.0f, DurationOf(i)};
    for (auto _ : state) {
        for (Move& mv : moves) {
            mv.elapsed += kFrame;
            if (mv.elapsed >= mv.duration) mv.elapsed -= mv.duration;
            const float e = engine::easing::OutQuad(mv.elapsed / mv.duration);
            mv.t->setPosition(mv.from + (mv.to - mv.from) * e);
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HandTransformLerp)->Arg(10000);

}  // namespace

// One frame of a crowd of 50 agents walking a 40x40 shop floor with
// machines and counters in the way; every agent that arrives is sent to a
// new place at once, so the crowd keeps walking and planning. Goal: under
// 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_mesh.h"

namespace {

using namespace engine;

struct Lcg {
    uint32_t state = 12345u;
    float Next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

NavGeometry ShopWithMachines() {
    NavGeometry g;
    g.AddFloorBox({{0, -0.05f, 0}, {40, 0.1f, 40}, {}});
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            g.AddObstacleBox({{-12.0f + 8.0f * col, 0.75f, -10.0f + 8.0f * row}, {2, 1.5f, 2}, {}});
    g.AddObstacleBox({{0, 0.5f, 14}, {16, 1, 1.5f}, Quaternion::AngleAxis(10, Vector3::up())});  // counter
    return g;
}

void BM_CrowdOf50Walking(benchmark::State& state) {
    NavMesh mesh;
    if (mesh.Build(ShopWithMachines()) != NavBuildStatus::Ok) {
        state.SkipWithError("navmesh build failed");
        return;
    }
    NavCrowd crowd(mesh, NavCrowdSettings{.avoidancePredictionTime = static_cast<float>(state.range(0)) / 100.0f,
                                          .pathfindingIterationsPerFrame = 500});
    Lcg rng;
    auto place = [&] { return Vector3{rng.Next(-18, 18), 0, rng.Next(-18, 18)}; };
    std::vector<NavAgentId> agents;
    for (int i = 0; i < 50; ++i) {
        agents.push_back(crowd.AddAgent(place()));
        crowd.SetDestination(agents.back(), place());
    }
    for (int i = 0; i < 120; ++i) crowd.Update(1.0f / 60.0f);  // past the first burst of planning
    int arrivals = 0;
    for (auto _ : state) {
        crowd.Update(1.0f / 60.0f);
        for (NavAgentId id : agents) {
            if (crowd.RemainingDistance(id) == 0.0f || crowd.PathState(id) == NavAgentPathState::Failed) {
                crowd.SetDestination(id, place());
                ++arrivals;
            }
        }
    }
    state.counters["arrivals"] = benchmark::Counter(arrivals, benchmark::Counter::kAvgIterations);
}
// Argument: avoidance prediction time in hundredths of a second (the shop uses 0.01 s).
BENCHMARK(BM_CrowdOf50Walking)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

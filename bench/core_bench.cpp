// Frame overhead of the engine core: per-component Update dispatch against a
// plain loop of virtual calls over the same objects, routine resumes,
// Instantiate of a 20-object prefab, and world positions down a carried stack.
#include <benchmark/benchmark.h>

#include "platform/engine.h"

using namespace engine;

namespace {

// The smallest useful component. The clobber makes the compiler assume memory changed, so the call
// can't be optimised away and the loops time the dispatch itself.
class Empty : public Component {
    ENGINE_COMPONENT(Empty)
    void Update() override { benchmark::ClobberMemory(); }
};
ENGINE_REGISTER_COMPONENT(Empty);

class Settings : public Component {
    ENGINE_COMPONENT(Settings)
    float speed = 1;
    // Set to the part made just before, so the prefab holds references between its own objects.
    Ref<GameObject> target;
    std::vector<int> table{1, 2, 3};
    void Reflect(Reflector& r) override {
        r.Field("speed", speed);
        r.Field("target", target);
        r.Field("table", table);
    }
};
ENGINE_REGISTER_COMPONENT(Settings);

void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    World world;
    world.SetHeadless(true);
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("o")->AddComponent<Empty>();
    // Untimed, so that work done only on the first frame stays out of the figures.
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    // Counts one item per component per frame: 50 iterations over 1000 objects give 50000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(1000)->Arg(10000);

// The same components called through a plain vector of pointers.
void BM_PlainVirtualLoop(benchmark::State& state) {
    World world;
    std::vector<Component*> list;
    // This world is never stepped; the timed loop calls Update directly, which gives the baseline.
    for (int i = 0; i < state.range(0); ++i) list.push_back(GameObject::Create("o")->AddComponent<Empty>());
    for (auto _ : state)
        for (Component* c : list) c->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000);

void BM_RoutineResume(benchmark::State& state) {
    World world;
    world.SetHeadless(true);
    auto* host = GameObject::Create("h")->AddComponent<Empty>();
    auto loop = []() -> Routine {
        while (true) co_await NextFrame{};
    };
    // All routines share one host, so the argument scales resumes and not objects.
    for (int i = 0; i < state.range(0); ++i) host->StartRoutine(loop());
    for (auto _ : state) world.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

void BM_Instantiate20ObjectPrefab(benchmark::State& state) {
    World world;
    world.SetHeadless(true);
    GameObject* tpl = GameObject::CreateInactive("Prefab");
    GameObject* prev = tpl;
    for (int i = 0; i < 19; ++i) {
        GameObject* c = GameObject::Create("part");
        // Makes chains three deep: parts 0, 3, 6 and so on hang from the root, and the two after
        // each nest below it. Part 18 stands alone.
        c->transform()->SetParent(i % 3 == 0 ? tpl->transform() : prev->transform());
        c->AddComponent<Settings>()->target = prev;
        prev = c;
    }
    for (auto _ : state) {
        GameObject* copy = Instantiate(tpl, Vector3{}, Quaternion::identity());
        benchmark::DoNotOptimize(copy);
        // Inside the timed loop, so the result includes removal; without it copies would pile up
        // in the world.
        DestroyImmediate(copy);
    }
}
BENCHMARK(BM_Instantiate20ObjectPrefab);

// A carrier that moves every frame with a stack of items 8 deep under it,
// each read for its world position and rotation (what physics does per collider).
void BM_CarriedStackWorldPositions(benchmark::State& state) {
    World world;
    world.SetHeadless(true);
    Transform* carrier = GameObject::Create("carrier")->transform();
    std::vector<Transform*> items;
    Transform* under = carrier;
    for (int i = 0; i < 8; ++i) {
        Transform* t = GameObject::Create("item")->transform();
        t->SetParent(under, false);
        t->setLocalPosition({0, 0.3f, 0});
        t->setLocalEulerAngles({0, 5.0f * i, 0});
        items.push_back(t);
        under = t;
    }
    float x = 0;
    for (auto _ : state) {
        carrier->setPosition({x += 0.01f, 0, 0});
        for (Transform* t : items) {
            benchmark::DoNotOptimize(t->position());
            benchmark::DoNotOptimize(t->rotation());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(items.size()));
}
BENCHMARK(BM_CarriedStackWorldPositions);

}  // namespace

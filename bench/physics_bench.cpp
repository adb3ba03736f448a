// Trigger pairing at the scale of a busy shop floor: 2,000 cash bundles lying on the floor (kinematic
// bodies with trigger boxes, neighbours touching) and 30 movers walking through them, each with a
// character controller and a trigger sensor. Goal: a physics step under 0.5 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

using namespace engine;

namespace {

constexpr int kCash = 2000;
constexpr int kMovers = 30;
constexpr float kStep = 1.0f / 60.0f;

// Counts what reaches it, so the events are really delivered.
class Counter : public Component {
    ENGINE_COMPONENT(Counter)
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
    long enters = 0, exits = 0;
};

struct Floor {
    std::unique_ptr<World> world;
    std::vector<CharacterController*> movers;
    std::vector<Counter*> counters;
    PhysicsWorld* physics = nullptr;
    float t = 0;

    Floor() : world(std::make_unique<World>()) {
        world->SetHeadless(true);
        GameObject* floor = GameObject::Create("Floor");
        floor->setTag("Floor");
        floor->transform()->setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->setSize({120, 1, 120});

        GameObject* holder = GameObject::Create("Holder");
        for (int i = 0; i < kCash; ++i) {
            GameObject* cash = GameObject::Create("Cash");
            cash->setTag("CollectableItem");
            cash->transform()->SetParent(holder->transform());
            // Rows of bundles side by side (0.4 wide every 0.38: each touches its neighbours).
            cash->transform()->setPosition({-19.0f + (i % 100) * 0.38f, 0.2f, -10.0f + (i / 100) * 1.0f});
            cash->transform()->setRotation(Quaternion::Euler(90, 0, 0));
            auto* box = cash->AddComponent<BoxCollider>();
            box->setSize({0.4f, 0.2f, 0.1f});
            box->setIsTrigger(true);
            cash->AddComponent<Rigidbody>()->setIsKinematic(true);
        }
        for (int i = 0; i < kMovers; ++i) {
            GameObject* m = GameObject::Create("Mover");
            m->transform()->setPosition(MoverPosition(i, 0));
            auto* cc = m->AddComponent<CharacterController>();
            cc->setCenter({0, 1, 0});
            counters.push_back(m->AddComponent<Counter>());
            GameObject* sensor = GameObject::Create("Sensor");
            sensor->transform()->SetParent(m->transform(), false);
            auto* s = sensor->AddComponent<SphereCollider>();
            s->setIsTrigger(true);
            s->setRadius(1.0f);
            movers.push_back(cc);
        }
        physics = &world->GetSystem<PhysicsWorld>();
        for (int i = 0; i < 10; ++i) Frame();  // settle: first pairs, controllers grounded
    }

    static Vector3 MoverPosition(int i, float t) {
        float a = t * 0.8f + i * 0.7f;
        float r = 4.0f + (i % 6) * 2.5f;
        return {std::cos(a) * r, 0, std::sin(a) * r};
    }

    // One frame of the physics work: the movers walk (as their Update would), then the step runs.
    void Frame() {
        t += kStep;
        for (int i = 0; i < kMovers; ++i) {
            Vector3 want = MoverPosition(i, t);
            Vector3 at = movers[i]->transform()->position();
            movers[i]->Move(Vector3{want.x - at.x, -0.05f, want.z - at.z});
        }
        physics->Step(kStep);
    }
};

void BM_TriggerPairing2000Cash30Movers(benchmark::State& state) {
    Floor floor;
    long enters0 = 0;
    for (Counter* c : floor.counters) enters0 += c->enters;
    for (auto _ : state) floor.Frame();
    long enters = -enters0;
    for (Counter* c : floor.counters) enters += c->enters;
    state.counters["colliders"] = floor.physics->colliderCount();
    state.counters["pairs"] = floor.physics->pairCount();
    state.counters["enters/frame"] = benchmark::Counter(static_cast<double>(enters) / state.iterations());
}
BENCHMARK(BM_TriggerPairing2000Cash30Movers)->Unit(benchmark::kMicrosecond);

// The same floor with nobody moving: the cost of 2,000 resting bodies alone.
void BM_Resting2000Cash(benchmark::State& state) {
    Floor floor;
    for (auto _ : state) floor.physics->Step(kStep);
    state.counters["pairs"] = floor.physics->pairCount();
}
BENCHMARK(BM_Resting2000Cash)->Unit(benchmark::kMicrosecond);

}  // namespace

ENGINE_REGISTER_COMPONENT(Counter);

// The production floor per frame: 20 washing machines kept at work (fed and
// emptied by a bench carrier through the producer protocols) and 2,000 cash
// bundles spinning on the floor, in one World stepped at 60 frames a second.
// With carriers: 10 copies of the carrier prefab walk between the output of
// every other machine and a sink's input, loading and unloading through their
// collectors (sensor triggers, routines, stack slots, sway); the bench carrier
// then leaves those outputs to them. Goal: the floor's frame under 0.3 ms.
// The truck's pile: what the factory's truck leaves when nobody collects
// (500 to 2,000 bundles in its landing strip) with three walkers passing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "factory/truck_producer.h"
#include "floor/collectable_item.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/money_rotate.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "platform/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/tween/tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps every machine's input topped up and takes every landed clean bundle,
// the way carriers do: hand-over, flight, count on landing; take from the top.
class BenchCarrier : public engine::Component {
    ENGINE_COMPONENT(BenchCarrier)
public:
    int taken = 0;
    std::vector<const WashingMachine*> leaveOutputs;  // the carriers' crew takes those
    void Update() override {
        auto& machines = GameManager::Instance()->ProducerManager()->WashingMachinesList();
        for (auto& ref : machines) {
            WashingMachine* m = ref.get();
            if (!m) continue;
            if (m->MaxInputAreaCount() - m->NowInputAreaCount() > 0) {
                engine::GameObject* go = engine::GameObject::Create("Dirty");
                go->setTag("CollectableItem");
                go->transform()->setPosition(m->GetInputAreaPosition() + engine::Vector3{0, 1, -2});
                go->AddComponent<CollectableItem>()->SetCollectableItemType(ECollectableItemType::DirtyCloth);
                m->AcceptInput(go);
                PutMotionData put;
                put.useJump = true;
                put.jumpPower = 1.0f;
                put.jumpTime = 0.4f;
                engine::Ref<WashingMachine> target(m);
                put.StartDo(go->transform(), m->GetEndInputPosition()).OnComplete([target] {
                    if (WashingMachine* t = target.get()) t->SetExpressionInputCount(t->ExpressionInputCount() + 1);
                });
            }
            const bool crewServes =
                std::find(leaveOutputs.begin(), leaveOutputs.end(), m) != leaveOutputs.end();
            if (m->NowOutputAreaCount() >= 1 && !crewServes) {
                engine::GameObject* top = m->OutputAreaItemList().back().get();
                auto* item = top ? top->GetComponent<CollectableItem>() : nullptr;
                if (item && !item->IsCollected()) {
                    item->OnCollected();
                    engine::Destroy(top);
                    ++taken;
                }
            }
        }
    }
};
ENGINE_REGISTER_COMPONENT(BenchCarrier);

// Takes in clean bundles and uses each up the moment it has landed.
class BenchSink : public Producer {
    ENGINE_COMPONENT(BenchSink)
public:
    int used = 0;
    void InitProperties() override {
        Producer::InitProperties();
        SetInputItemType(ECollectableItemType::CleanCloth);
        if (inputArea) {
            inputArea->SetRootProducer(this);
            inputArea->SetCollectableItemType(ECollectableItemType::CleanCloth);
        }
    }
    void Update() override {
        while (ExpressionInputCount() > 0 && !InputAreaItemList().empty()) {
            engine::GameObject* go = InputAreaItemList().front().get();
            InputAreaItemList().erase(InputAreaItemList().begin());
            ForInputTakeOut();
            SetExpressionInputCount(ExpressionInputCount() - 1);
            if (go) engine::Destroy(go);
            ++used;
        }
    }
};
ENGINE_REGISTER_COMPONENT(BenchSink);

// Walks carrier k between the output of machine 2k and sink k, the way the
// joystick would: a full hand (or a while without work) sends it to the sink,
// an empty one back.
class BenchCrew : public engine::Component {
    ENGINE_COMPONENT(BenchCrew)
public:
    static constexpr float kSpeed = 5.0f;
    static constexpr float kDwell = 1.5f;
    struct Member {
        engine::Ref<engine::CharacterController> body;
        engine::Ref<Collector> collector;
        engine::Vector3 output, sink;
        bool toSink = false;
        float dwell = 0.0f;
    };
    std::vector<Member> crew;
    void Update() override {
        const float dt = engine::Time::deltaTime();
        for (Member& m : crew) {
            if (!m.body || !m.collector) continue;
            const engine::Vector3 target = m.toSink ? m.sink : m.output;
            engine::Vector3 d = target - m.body->transform()->position();
            d.y = 0.0f;
            if (d.magnitude() > 0.1f) {
                m.body->SimpleMove(d.normalized() * kSpeed);
                continue;
            }
            m.body->SimpleMove(engine::Vector3::zero());
            m.dwell += dt;
            const bool done = m.toSink ? m.collector->ItemsCountInHand() == 0 : m.collector->IsHandFull();
            if (done || m.dwell > kDwell) {
                m.toSink = !m.toSink;
                m.dwell = 0.0f;
            }
        }
    }
};
ENGINE_REGISTER_COMPONENT(BenchCrew);

struct Floor {
    engine::World world;
    // `colliders` false: the bundles lose their colliders and body, leaving the spin alone
    // (what the physics of the rotating pick-up triggers costs is the difference).
    Floor(int machines, int cash, bool colliders = true, int carriers = 0) {
        world.SetHeadless(true);
        engine::LogStream::SetEcho(false);
        std::string objects = R"({"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "ProducerManager"}]},
            {"name": "Loose", "components": [{"type": "TemplateObjectManager"}]},
            {"name": "Ground", "tag": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
            {"prefab": "cash", "name": "CashTemplate", "active": false})";
        for (int i = 0; i < machines; ++i)
            objects += R"(, {"prefab": "washing_machine", "name": "Machine)" + std::to_string(i) + R"(", "position": [)" +
                       std::to_string(6 * (i % 5)) + ", 0, " + std::to_string(6 * (i / 5)) + "]}";
        objects += R"(, {"name": "Carrier", "components": [{"type": "BenchCarrier"}]})";
        // Carrier k serves machine 2k; its sink stands 2.5 units in front of that machine's output.
        for (int k = 0; k < carriers && 2 * k < machines; ++k) {
            const int i = 2 * k;
            const std::string x = std::to_string(6 * (i % 5) + 1.6f), z = std::to_string(6 * (i / 5) - 2.8f);
            const std::string n = std::to_string(k);
            objects += R"(, {"name": "Sink)" + n + R"(", "position": [)" + x + ", 0, " + z + R"(], "components": [
                {"type": "BenchSink", "inputArea": "Sink)" + n + R"(/Input", "producerDatasList": [
                    {"level": 0, "produceInterval": 1, "goldForUpdate": 0, "maxInputAreaCount": 20, "maxOutputAreaCount": 1}]}],
                "children": [{"name": "Input", "tag": "InputArea", "components": [
                    {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [1.4, 1, 1.4]},
                    {"type": "CollectingArea"}]}]})";
            objects += R"(, {"prefab": "carrier", "name": "Worker)" + n + R"(", "position": [)" + x + ", 0, " + z +
                       R"(], "overrides": {"PlayerMove2": {"enabled": false}}})";
        }
        engine::SceneManager::LoadSceneFromText("Floor", "{\"objects\": [" + objects + "]}", "bench/Floor.json",
                                                engine::LoadSceneMode::Single);
        engine::GameObject* tpl = nullptr;
        for (engine::GameObject* go : world.objects())
            if (go && go->name() == "CashTemplate") tpl = go;
        if (carriers > 0) {
            engine::GameObject* host = engine::GameObject::Create("Crew");
            auto* crew = host->AddComponent<BenchCrew>();
            for (int k = 0; k < carriers && 2 * k < machines; ++k) {
                engine::GameObject* sink = engine::GameObject::Find("Sink" + std::to_string(k));
                engine::GameObject* worker = engine::GameObject::Find("Worker" + std::to_string(k));
                engine::GameObject* machine = engine::GameObject::Find("Machine" + std::to_string(2 * k));
                WashingMachine* m = machine->GetComponent<WashingMachine>();
                BenchCrew::Member member;
                member.body = worker->GetComponent<engine::CharacterController>();
                member.collector = worker->GetComponent<Collector>();
                member.output = m->GetOutputAreaPosition();
                member.sink = sink->transform()->position();
                crew->crew.push_back(member);
                for (BenchCarrier* b : engine::FindObjectsOfType<BenchCarrier>()) b->leaveOutputs.push_back(m);
            }
        }
        for (int i = 0; i < cash && tpl; ++i) {
            engine::Vector3 at{-60.0f + 1.2f * static_cast<float>(i % 100), 0.2f, -40.0f - 1.2f * static_cast<float>(i / 100)};
            engine::GameObject* c = engine::Instantiate(tpl, at, engine::Quaternion::identity());
            c->SetActive(true);
            if (!colliders) {
                std::vector<engine::Collider*> cs;
                c->GetComponents(cs);
                for (engine::Collider* col : cs) engine::DestroyImmediate(col);
                engine::DestroyImmediate(c->GetComponent<engine::Rigidbody>());
            }
            c->GetComponent<MoneyRotate>()->LandOnGround();
        }
        // Past start-up and into steady work: every machine busy, every bundle spinning.
        for (int i = 0; i < 600; ++i) world.Step(kFrame);
    }
};

void RunFloor(benchmark::State& state, int machines, int cash, bool colliders = true, int carriers = 0) {
    Floor floor(machines, cash, colliders, carriers);
    int usedBefore = 0;
    for (BenchSink* s : engine::FindObjectsOfType<BenchSink>()) usedBefore += s->used;
    for (auto _ : state) floor.world.Step(kFrame);
    if (carriers > 0) {
        int used = -usedBefore;
        for (BenchSink* s : engine::FindObjectsOfType<BenchSink>()) used += s->used;
        // Clean bundles the carriers delivered per simulated minute.
        state.counters["deliveredPerMinute"] =
            static_cast<double>(used) * 3600.0 / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    }
    int working = 0;
    for (WashingMachine* m : engine::FindObjectsOfType<WashingMachine>()) working += m->IsWorking();
    state.counters["machinesWorking"] = working;
    state.counters["objects"] = static_cast<double>(floor.world.objects().size());
}

void BM_FloorMachines(benchmark::State& state) { RunFloor(state, 20, 0); }
void BM_FloorCash(benchmark::State& state) { RunFloor(state, 0, 2000); }
void BM_FloorCashSpinOnly(benchmark::State& state) { RunFloor(state, 0, 2000, false); }
void BM_Floor(benchmark::State& state) { RunFloor(state, 20, 2000); }
void BM_FloorCarriers(benchmark::State& state) { RunFloor(state, 20, 0, true, 10); }
void BM_FloorWhole(benchmark::State& state) { RunFloor(state, 20, 2000, true, 10); }
BENCHMARK(BM_FloorMachines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorCash)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorCashSpinOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorCarriers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorWhole)->Unit(benchmark::kMicrosecond);


// The cash the factory's truck leaves when nobody collects it: the shipped truck prefab throws
// `cash` bundles out (one every other frame, so a few fly at once; each one that falls back
// onto the next one's way stops it, so most drop by the door, as they do in the level), they
// land and spin, and `movers` walkers with a trigger sensor pace through the pile. Each frame is the
// whole World's (tweens, physics, events).
struct TruckPile {
    engine::World world;
    std::vector<engine::Ref<engine::CharacterController>> movers;
    float t = 0.0f;

    TruckPile(int cash, int moverCount) {
        world.SetHeadless(true);
        engine::LogStream::SetEcho(false);
        engine::Random::InitState(7);
        engine::SceneManager::LoadSceneFromText("Pile", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "ProducerManager"}]},
            {"name": "Loose", "components": [{"type": "TemplateObjectManager"}]},
            {"name": "Ground", "tag": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
            {"prefab": "truck", "name": "Truck"}]})",
                                                "bench/Pile.json", engine::LoadSceneMode::Single);
        world.Step(kFrame);
        TruckProducer* truck = engine::FindObjectsOfType<TruckProducer>().front();
        for (int i = 0; i < cash; ++i) {
            truck->ProduceOneBundleCash();
            world.Step(kFrame);
            world.Step(kFrame);
        }
        for (int i = 0; i < 120; ++i) world.Step(kFrame);  // the last ones land
        for (int i = 0; i < moverCount; ++i) {
            engine::GameObject* m = engine::GameObject::Create("Mover");
            m->transform()->setPosition(MoverAt(i, 0.0f));
            auto* cc = m->AddComponent<engine::CharacterController>();
            cc->setCenter({0, 1, 0});
            engine::GameObject* sensor = engine::GameObject::Create("Sensor");
            sensor->transform()->SetParent(m->transform(), false);
            auto* s = sensor->AddComponent<engine::SphereCollider>();
            s->setIsTrigger(true);
            s->setRadius(1.0f);
            movers.emplace_back(cc);
        }
    }

    // Back and forth along the truck's strip of cash (z = -1.9), each walker at its own pace.
    static engine::Vector3 MoverAt(int i, float t) {
        const float x = 0.4f + 4.0f * std::sin(t * (0.6f + 0.15f * static_cast<float>(i)) + static_cast<float>(i));
        return {x, 0.0f, -1.9f + 0.4f * static_cast<float>(i % 3 - 1)};
    }

    void Frame() {
        t += kFrame;
        for (size_t i = 0; i < movers.size(); ++i) {
            engine::CharacterController* cc = movers[i].get();
            const engine::Vector3 want = MoverAt(static_cast<int>(i), t), at = cc->transform()->position();
            cc->Move(engine::Vector3{want.x - at.x, -0.05f, want.z - at.z});
        }
        world.Step(kFrame);
    }
};

void BM_TruckCashPile(benchmark::State& state) {
    TruckPile pile(static_cast<int>(state.range(0)), 3);
    for (auto _ : state) pile.Frame();
    const engine::PhysicsWorld& physics = pile.world.GetSystem<engine::PhysicsWorld>();
    state.counters["colliders"] = physics.colliderCount();
    state.counters["pairs"] = physics.pairCount();
}
BENCHMARK(BM_TruckCashPile)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

// The production floor per frame: 20 washing machines kept at work (fed and
// emptied by a bench carrier through the producer protocols) and 2,000 cash
// bundles spinning on the floor, in one World stepped at 60 frames a second.
// Goal: the floor's frame under 0.3 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "floor/collectable_item.h"
#include "floor/game_manager.h"
#include "floor/money_rotate.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps every machine's input topped up and takes every landed clean bundle,
// the way carriers do: hand-over, flight, count on landing; take from the top.
class BenchCarrier : public engine::Component {
    ENGINE_COMPONENT(BenchCarrier)
public:
    int taken = 0;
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
            if (m->NowOutputAreaCount() >= 1) {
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

struct Floor {
    engine::World world;
    // `colliders` false: the bundles lose their colliders and body, leaving the spin alone
    // (what the physics of the rotating pick-up triggers costs is the difference).
    Floor(int machines, int cash, bool colliders = true) {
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
        engine::SceneManager::LoadSceneFromText("Floor", "{\"objects\": [" + objects + "]}", "bench/Floor.json",
                                                engine::LoadSceneMode::Single);
        engine::GameObject* tpl = nullptr;
        for (engine::GameObject* go : world.objects())
            if (go && go->name() == "CashTemplate") tpl = go;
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

void RunFloor(benchmark::State& state, int machines, int cash, bool colliders = true) {
    Floor floor(machines, cash, colliders);
    for (auto _ : state) floor.world.Step(kFrame);
    int working = 0;
    for (WashingMachine* m : engine::FindObjectsOfType<WashingMachine>()) working += m->IsWorking();
    state.counters["machinesWorking"] = working;
    state.counters["objects"] = static_cast<double>(floor.world.objects().size());
}

void BM_FloorMachines(benchmark::State& state) { RunFloor(state, 20, 0); }
void BM_FloorCash(benchmark::State& state) { RunFloor(state, 0, 2000); }
void BM_FloorCashSpinOnly(benchmark::State& state) { RunFloor(state, 0, 2000, false); }
void BM_Floor(benchmark::State& state) { RunFloor(state, 20, 2000); }
BENCHMARK(BM_FloorMachines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorCash)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorCashSpinOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);

}  // namespace

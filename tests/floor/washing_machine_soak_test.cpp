// Ten simulated minutes of two washing machines fed and emptied by a
// scripted carrier, with upgrades mid-wash, idle and full spells, and a
// machine unlocked late. Every frame the bookkeeping of every producer and
// the whereabouts of every bundle are checked.
#include <deque>

#include "floor_fixture.h"

using namespace engine;
using namespace floor_test;

namespace {

// Does what a carrier does, by the protocols: hands dirty bundles over while
// an input has room (one per frame), counts each as landed when its flight
// ends, and takes landed clean bundles from the top of an output.
class ScriptedCarrier : public Component {
    ENGINE_COMPONENT(ScriptedCarrier)
public:
    std::deque<Ref<GameObject>> hand;  // dirty bundles carried
    int created = 0;                   // dirty bundles ever brought in
    int cleanTaken = 0;
    bool taking = true;
    float nextSupply = 0.0f;

    void Update() override {
        const float now = Time::time();
        if (now >= nextSupply && hand.size() < 8) {
            int n = Random::Range(1, 4);
            for (int i = 0; i < n; ++i) {
                GameObject* go = GameObject::Create("Dirty");
                go->setTag("CollectableItem");
                go->transform()->setPosition({Random::Range(-3.0f, 3.0f), 1, -4});
                go->AddComponent<CollectableItem>()->SetCollectableItemType(ECollectableItemType::DirtyCloth);
                hand.push_back(go);
                ++created;
            }
            nextSupply = now + Random::Range(0.2f, 2.5f);
        }
        auto& machines = GameManager::Instance()->ProducerManager()->WashingMachinesList();
        if (machines.empty()) return;
        WashingMachine* m = machines[static_cast<size_t>(Random::Range(0, static_cast<int>(machines.size())))].get();
        if (!m) return;
        if (!hand.empty() && m->MaxInputAreaCount() - m->NowInputAreaCount() > 0) {
            GameObject* go = hand.back().get();
            hand.pop_back();
            m->AcceptInput(go);
            PutMotionData put;
            put.useJump = Random::value() < 0.5f;
            put.jumpPower = 1.0f;
            put.jumpTime = Random::Range(0.05f, 0.8f);
            Ref<WashingMachine> target(m);
            put.StartDo(go->transform(), m->GetEndInputPosition()).OnComplete([target] {
                if (WashingMachine* t = target.get()) t->SetExpressionInputCount(t->ExpressionInputCount() + 1);
            });
        }
        if (taking && Random::value() < 0.08f && m->NowOutputAreaCount() >= 1) {
            GameObject* top = m->OutputAreaItemList().back().get();
            auto* item = top->GetComponent<CollectableItem>();
            if (!item->IsCollected()) {
                item->OnCollected();
                ++cleanTaken;
                top->transform()->SetParent(transform(), true);
                Ref<GameObject> ref(top);
                Tweens::Move(top->transform(), transform()->position(), 0.3f).OnComplete([ref] {
                    if (GameObject* g = ref.get()) Destroy(g);
                });
            }
        }
    }
};
ENGINE_REGISTER_COMPONENT(ScriptedCarrier);

class WashingMachineSoakTest : public FloorTest {};

}  // namespace

TEST_F(WashingMachineSoakTest, TenMinutesOfWashingLoseAndDoubleCountNothing) {
    LogStream::SetEcho(false);
    const std::string rows = Rows({{2.0f, 4, 3}, {1.5f, 5, 3}, {1.0f, 6, 4}});
    Load(RegistryObjects() + "," + MachineObject("A", rows, 0) + "," + MachineObject("B", rows, 12, false) +
         R"(, {"name": "Carrier", "position": [0, 0, -6], "components": [{"type": "ScriptedCarrier"}]})");
    Step(1, 1.0f / 60);
    auto* carrier = FindObjectOfType<ScriptedCarrier>();
    ASSERT_NE(carrier, nullptr);
    GameObject* bObject = nullptr;
    for (GameObject* go : World::Current()->objects())
        if (go && go->name() == "B") bObject = go;

    const int frames = 10 * 60 * 60;
    int fullFrames = 0;  // a landed dirty bundle waits for a free output place
    for (int f = 0; f < frames; ++f) {
        const int second = f / 60;
        if (f % 60 == 0) {
            carrier->taking = (second / 40) % 3 != 2;  // every third 40-second spell nobody empties the outputs
            auto& list = GameManager::Instance()->ProducerManager()->WashingMachinesList();
            if (second == 90 || second == 240)
                for (auto& m : list)
                    if (m) m->UpgradeProducer();
            if (second == 180) bObject->SetActive(true);
        }
        Step(1, 1.0f / 60);

        std::vector<std::string> problems;
        ASSERT_TRUE(ProducerConsistency::CheckAll(problems)) << "frame " << f << ": " << problems.front();

        // Whereabouts of every bundle.
        int input = 0, inDrum = 0, reserved = 0, drumAlive = 0;
        std::vector<WashingMachine*> machines = FindObjectsOfType<WashingMachine>();
        for (WashingMachine* m : machines) {
            input += m->NowInputAreaCount();
            inDrum += m->HasStartedJump() ? 1 : 0;
            reserved += m->ExpressionOutputCount();
            drumAlive += m->ConsumeGo() ? 1 : 0;
            fullFrames += m->ExpressionInputCount() > 0 && m->ExpressionOutputCount() >= m->MaxOutputAreaCount();
        }
        const int hand = static_cast<int>(carrier->hand.size());
        ASSERT_EQ(carrier->created, hand + input + inDrum + reserved + carrier->cleanTaken) << "frame " << f;
        int liveDirty = 0, liveUntakenClean = 0;
        for (CollectableItem* item : FindObjectsOfType<CollectableItem>()) {
            if (item->CollectableItemType() == ECollectableItemType::DirtyCloth) ++liveDirty;
            if (item->CollectableItemType() == ECollectableItemType::CleanCloth && !item->IsCollected()) ++liveUntakenClean;
        }
        ASSERT_EQ(liveDirty, hand + input + drumAlive) << "frame " << f;
        ASSERT_EQ(liveUntakenClean, reserved) << "frame " << f << ": every reserved place has exactly one bundle";
    }

    WashingMachine* a = Machine("A");
    WashingMachine* b = Machine("B");
    EXPECT_EQ(a->NowLevel(), 2);
    EXPECT_EQ(b->NowLevel(), 2) << "caught up with A's level 1 at unlock, then upgraded with it";
    EXPECT_GT(carrier->cleanTaken, 300);
    EXPECT_GT(fullFrames, 600) << "the idle spells did fill the outputs";
    LogStream::SetEcho(true);
}

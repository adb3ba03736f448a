// The spawner: its gate on promised items, its clock, carry counts, its
// template checks and its books.
#include <set>

#include "customers_fixture.h"

using namespace engine;
using namespace customers_test;

namespace {

class CustomerProducerTest : public CustomersTest {
protected:
    // The output argument is the drop-off counter's capacity, and so the limit on promised items.
    // The step at the end also counts on the spawner's clock, so a test starts with one frame
    // already spent.
    void LoadWith(const SpawnerSpec& s, int output = 10) {
        DropOffSpec d;
        d.output = output;
        LoadShop(DropOff(d) + "," + Spawner(s));
        Step(1, kStep);
    }
    static std::vector<Customer*> Spawned() {
        std::vector<Customer*> out;
        // Spawned customers are recognised by the clone suffix, which keeps the template itself
        // out of the result. Empty slots and objects already queued for destruction are skipped
        // too.
        for (GameObject* go : World::Current()->objects())
            if (go && go->name() == "CustomerTpl (Clone)" && !go->destroyQueued()) out.push_back(go->GetComponent<Customer>());
        return out;
    }
};

// One spawn against a counter with capacity 10. The customer is given the smaller of drawn and 10
// - promised, and the gate closes when promised + given reaches 10.
struct GateCase {
    int promised;
    int drawn;
    int given;
    bool blockedAfter;
};

class SpawnerGate : public CustomerProducerTest, public ::testing::WithParamInterface<GateCase> {};

}  // namespace

TEST_P(SpawnerGate, GivesWhatTheCounterCanStillBePromised) {
    const GateCase c = GetParam();
    SpawnerSpec s;
    // Equal bounds take the chance out of the draw, so the given count depends on the promise
    // alone.
    s.minCarry = s.maxCarry = c.drawn;
    LoadWith(s);  // output capacity 10
    CounterProducer* p = DropOffProducer();
    p->SetPredictOutputCount(c.promised);
    ASSERT_TRUE(StepUntil([&] { return TheSpawner()->CustomerEntityCount == 1; }, 4));
    Step(1, kStep);  // the late set-up
    ASSERT_EQ(Spawned().size(), 1u);
    Customer* customer = Spawned()[0];
    EXPECT_EQ(customer->ClothesCount(), c.given);
    EXPECT_EQ(customer->onHandCount, c.given);
    EXPECT_EQ(customer->ItemsOnHandsList().size(), static_cast<size_t>(c.given));
    // The promise grows by what was given, not by what was drawn: 8 promised and 4 drawn gives 2
    // and ends at 10.
    EXPECT_EQ(p->PredictOutputCount(), c.promised + c.given);
    // Blocked: no second customer however long we wait.
    Step(static_cast<int>(4 / kStep), kStep);
    // Four more seconds cover one interval of 3 s but not two, so an open gate yields exactly one
    // further customer.
    EXPECT_EQ(Spawned().size(), c.blockedAfter ? 1u : 2u);
}

// With 8 promised, a draw of 4 is cut to 2; with 9 it is cut to 1. The last case draws 0: the
// customer comes empty-handed, the promise stays at 3 and the gate stays open.
INSTANTIATE_TEST_SUITE_P(Cases, SpawnerGate,
                         ::testing::Values(GateCase{0, 4, 4, false}, GateCase{8, 4, 2, true}, GateCase{9, 4, 1, true},
                                           GateCase{9, 1, 1, true}, GateCase{3, 0, 0, false}));

TEST_F(CustomerProducerTest, AFullPromiseBlocksAndTheFirstFreeFrameSpawns) {
    SpawnerSpec s;
    s.minCarry = s.maxCarry = 1;
    LoadWith(s);
    DropOffProducer()->SetPredictOutputCount(10);
    Step(static_cast<int>(5 / kStep), kStep);
    EXPECT_TRUE(Spawned().empty());
    EXPECT_GE(TheSpawner()->PassTime, 5.0f) << "time accrues while blocked";
    DropOffProducer()->SetPredictOutputCount(9);  // a carrier took one
    Step(1, kStep);
    EXPECT_EQ(Spawned().size(), 1u);
    // The clock goes back to 0 instead of dropping by one interval, so a long block is followed by
    // a single customer and not by a burst.
    EXPECT_EQ(TheSpawner()->PassTime, 0.0f);
}

TEST_F(CustomerProducerTest, EqualBoundsSpawnEveryThreeSeconds) {
    SpawnerSpec s;
    s.minCarry = s.maxCarry = 1;
    // A capacity of 100 keeps the promise gate out of the way, so the clock alone decides the
    // spawn times.
    LoadWith(s, 100);
    std::vector<double> times;
    size_t seen = 0;
    for (int i = 0; i < static_cast<int>(10 / kStep); ++i) {
        Step(1, kStep);
        if (Spawned().size() > seen) {
            seen = Spawned().size();
            times.push_back(World::Current()->time().time);
        }
    }
    // The loop and the loading frame make a little over 10 s, enough for three intervals of 3 s
    // but not for a fourth.
    ASSERT_EQ(times.size(), 3u);
    // The first frame adds its own time too: customers at 3, 6 and 9 seconds of the spawner's clock.
    EXPECT_NEAR(times[1] - times[0], 3.0, 1e-6);
    EXPECT_NEAR(times[2] - times[1], 3.0, 1e-6);
    EXPECT_NEAR(times[0], 3.0, kStep + 1e-6);
}

TEST_F(CustomerProducerTest, SpawnedCustomersFaceBackCarryTheTagAndTheSharedSettings) {
    SpawnerSpec s;
    // 0.25 s is two frames of 0.125 s: the one spent in LoadWith brings nobody and the next one
    // brings the customer.
    s.minInterval = s.maxInterval = 0.25f;
    LoadWith(s);
    EXPECT_TRUE(Spawned().empty());
    Step(1, kStep);
    ASSERT_EQ(Spawned().size(), 1u);
    Customer* c = Spawned()[0];
    EXPECT_TRUE(c->gameObject()->CompareTag("Customer"));
    EXPECT_EQ(c->targetCounter.get(), DropOffCounter());
    EXPECT_TRUE(Near(c->transform()->forward(), Vector3::back(), 1e-3f));
    EXPECT_EQ(TheSpawner()->CustomerEntityList().size(), 1u);
    Step(1, kStep);  // the late set-up
    EXPECT_FLOAT_EQ(c->putMotionData.timeInterval, 0.25f);
    EXPECT_FLOAT_EQ(c->pickMotionData.jumpTime, 0.25f);
    EXPECT_FLOAT_EQ(c->NavAgent()->speed(), 12.0f);
    EXPECT_FLOAT_EQ(c->NavAgent()->acceleration(), 200.0f);
    EXPECT_FLOAT_EQ(c->ClothInterval(), 0.25f);
    GameObject* display = c->clothCountUI.clothesCountCanvas.get();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->transform()->parent(), c->transform());
    EXPECT_FALSE(display->activeSelf());
    EXPECT_NE(c->clothCountUI.text.get(), nullptr);
    ASSERT_EQ(c->ItemsOnHandsList().size(), 2u);
    EXPECT_EQ(c->ItemsOnHandsList()[0]->transform()->parent(), c->CollectableItemParent());
    EXPECT_EQ(c->QueueRank(), 0) << "it joined the queue before it got its clothes";
}

TEST_F(CustomerProducerTest, CarryCountsCoverTheirWholeRange) {
    CarryClothesData data;
    data.carryCountDatas = {{2, 5}};
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        int n = data.GetRandomCarryCount();
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 5);
        seen.insert(n);
    }
    // Both bounds belong to the range. With 400 even draws over four values, missing one of them
    // is practically impossible.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    // The level starts at the first row, whose equal bounds can give nothing but 7; LevelUp then
    // moves on to {1, 3}.
    data.carryCountDatas = {{7, 7}, {1, 3}};
    EXPECT_EQ(data.GetRandomCarryCount(), 7);
    EXPECT_TRUE(data.LevelUp());
    EXPECT_EQ(data.MinCarryCount(), 1);
    test_support::LogCapture logs;
    // At the last row LevelUp refuses, logs that the top level is reached and leaves nowLevel at
    // 1.
    EXPECT_FALSE(data.LevelUp());
    EXPECT_EQ(data.nowLevel, 1);
    EXPECT_TRUE(logs.Contains("已经升到满级了"));
}

TEST_F(CustomerProducerTest, ACarryLevelOutsideTheTableBringsNothingAndSaysSo) {
    CarryClothesData data;
    data.carryCountDatas = {{2, 5}};
    // The table has one row, so index 3 lies past its end; the draw must give 0 and log a single
    // error instead of reading there.
    data.nowLevel = 3;
    test_support::LogCapture logs;
    EXPECT_EQ(data.GetRandomCarryCount(), 0);
    EXPECT_EQ(logs.Count(LogType::Error), 1);
}

TEST_F(CustomerProducerTest, TemplatesWithoutCustomerOrAgentAreReportedAndAMissingOneAtCreationToo) {
    test_support::LogCapture logs;
    SpawnerSpec s;
    // One frame long, so the single step further down is enough for another spawn attempt.
    s.minInterval = s.maxInterval = 0.125f;
    // The template list is swapped in the scene text: 16 is the exact length of the bracketed
    // entry being replaced. If Spawner wrote that entry differently, find would return npos and
    // replace would throw.
    std::string scene = Spawner(s);
    // A second, bare template.
    scene.replace(scene.find("[\"#CustomerTpl\"]"), 16, "[\"#CustomerTpl\", \"#Bare\"]");
    LoadShop(DropOff() + "," + scene + R"(, {"name": "Bare", "id": "Bare", "active": false})");
    Step(1, kStep);
    EXPECT_TRUE(logs.Contains("Bare缺少顾客脚本"));
    EXPECT_TRUE(logs.Contains("Bare缺少导航组件"));
    EXPECT_FALSE(logs.Contains("CustomerTpl缺少"));
    CustomerProducer* sp = TheSpawner();
    // A faulty template is reported but stays in the list, so both count.
    EXPECT_EQ(sp->CustomerListCount, 2);
    // With both references empty, whichever entry the spawner picks has nothing to create.
    sp->customerModelList = {Ref<GameObject>(), Ref<GameObject>()};
    int before = sp->CustomerEntityCount;
    Step(1, kStep);
    EXPECT_TRUE(logs.Contains("缺少要生成的客人"));
    EXPECT_EQ(sp->CustomerEntityCount, before + 1) << "counted as if one came";
    EXPECT_EQ(sp->PassTime, 0.0f);
}

namespace {

// A second drop-off counter "Counter2" at x = 10 with its own queue start.
std::string SecondDropOff(int output) {
    // The Counter and its CounterProducer sit on the same object, so the counterProducer reference
    // names Counter2 itself. The ids differ from those of the first counter, so that references in
    // the joined scene stay unambiguous.
    return R"({"name": "Counter2", "id": "Counter2", "position": [10, 0, 0], "components": [
        {"type": "Counter", "counterData": {"maxInQueueCount": 5, "queueStartPoint": "#Q2", "queueInterval": 2},
         "counterProducer": "#Counter2"},
        {"type": "CounterProducer", "producerDatasList": )" + Rows({{1, 0, output}}) +
           R"(, "inputArea": "#C2In", "outputArea": "#C2Out"}],
      "children": [
        {"name": "Q2", "id": "Q2", "position": [0, 0, 3]},
        {"name": "In", "id": "C2In", "tag": "InputArea", "components": [{"type": "CollectingArea"}, {"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Out", "id": "C2Out", "tag": "OutputArea", "position": [0, 0, -1],
         "components": [{"type": "CollectingArea"}, {"type": "BoxCollider", "isTrigger": true}]}]})";
}

}  // namespace

TEST_F(CustomerProducerTest, MoreCountersSendEachCustomerWhereMostRoomIsAndAClosedOneGetsNobody) {
    SpawnerSpec s;
    s.minCarry = s.maxCarry = 1;
    LoadShop(DropOff() + "," + SecondDropOff(10) + "," + Spawner(s));
    Step(1, kStep);
    Counter* second = GameObject::Find("Counter2")->GetComponent<Counter>();
    CustomerProducer* spawner = TheSpawner();
    spawner->moreCounters.push_back(second);
    DropOffProducer()->SetPredictOutputCount(8);  // room 2 against room 10
    ASSERT_TRUE(StepUntil([&] { return Spawned().size() == 1; }, 4));
    EXPECT_EQ(Spawned()[0]->targetCounter.get(), second);
    // The promise is booked in the late set-up, one frame after the customer appears.
    Step(1, kStep);
    EXPECT_EQ(second->CounterProducer()->PredictOutputCount(), 1) << "the promise is the chosen counter's";

    // Every counter full: the gate closes; a closed second counter does not open it.
    DropOffProducer()->SetPredictOutputCount(10);
    second->CounterProducer()->SetPredictOutputCount(10);
    Step(static_cast<int>(4 / kStep), kStep);
    EXPECT_EQ(Spawned().size(), 1u);
    // Room is freed before the counter is closed, so being inactive is the one thing left that can
    // rule it out.
    second->CounterProducer()->SetPredictOutputCount(0);
    second->gameObject()->SetActive(false);
    // Four seconds exceed the 3 s interval, so a gate that had opened would show a second
    // customer.
    Step(static_cast<int>(4 / kStep), kStep);
    EXPECT_EQ(Spawned().size(), 1u);
    EXPECT_EQ(spawner->ChooseCounter(), nullptr);
}

TEST_F(CustomerProducerTest, MaxCustomerCountHoldsTheShopAtThatManyCustomers) {
    SpawnerSpec s;
    s.minCarry = s.maxCarry = 1;
    LoadWith(s);
    TheSpawner()->maxCustomerCount = 2;
    Step(static_cast<int>(12 / kStep), kStep);  // room for ten, time for four
    EXPECT_EQ(Spawned().size(), 2u);
    // This shop has no pick-up counter, so the customers cannot finish their round and leave, and
    // the live count stays at the cap.
    EXPECT_EQ(TheSpawner()->LiveCustomerCount(), 2);
}

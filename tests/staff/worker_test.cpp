// The factory worker from its real prefab: which output it claims first,
// waiting at an empty parts station, loading only at its claim, the
// delivery check and its period, and the chain it keeps going.
//
// Layout (top view): truck T at (-6, 0, 0) with its input at (-8, 0, 0);
// parts station P at (0, 0, 0) with its output at (2, 0, 0); packing table K
// at (6, 0, 0), input (4, 0, 0), output (8, 0, 0). Workers start at z = -4.
#include "factory/factory_fixture.h"
#include "staff/worker.h"
#include "support/log_lines.h"
#include "support/staff_fixture.h"

using namespace engine;
using factory_test::PackageObject;
using factory_test::PartsObject;
using factory_test::TruckObject;
using floor_test::Rows;

namespace {

class WorkerTest : public staff_test::StaffTest {
protected:
    WorkerTest() { WriteResource("prefabs/factory_worker.json", staff_test::ReadSource("assets/prefabs/factory_worker.json")); }

    // The stations (parts every `partsInterval` s; the table's input holds `tableInput`) and `workers`.
    void LoadFactory(const std::string& workers, float partsInterval = 1, int tableInput = 6) {
        Load(customers_test::ShopBase() + "," + PartsObject("P", Rows({{partsInterval, 0, 8}})) + "," +
                 PackageObject("K", Rows({{1, tableInput, 4}}), 0.25f) + "," + TruckObject("T", Rows({{1, 6, 1}}), 0.25f, 2, 0.1f) +
                 (workers.empty() ? "" : "," + workers),
             "Factory");
        Step(1, customers_test::kStep);
    }
    static std::string WorkerObject(const std::string& name, float x, bool active = true, float collectErrorTime = 3) {
        return R"({"prefab": "factory_worker", "name": ")" + name + R"(", "position": [)" + std::to_string(x) +
               R"(, 0, -4], "active": )" + (active ? "true" : "false") + R"(, "overrides": {"Worker": {"collectErrorTime": )" +
               std::to_string(collectErrorTime) + "}}}";
    }
    static Worker* GetWorker(const std::string& name) {
        for (Worker* w : FindObjectsOfType<Worker>(true))
            if (w->gameObject()->name() == name) return w;
        return nullptr;
    }
    static void DeliverLanded(Producer* p, ECollectableItemType kind) { Deliver(p, MakeItem(kind)).Complete(); }
    static PartsProducer* Parts() { return GameObject::Find("P")->GetComponent<PartsProducer>(); }
    static PackageProducer* Table() { return GameObject::Find("K")->GetComponent<PackageProducer>(); }
    static TruckProducer* Truck() { return GameObject::Find("T")->GetComponent<TruckProducer>(); }
};

}  // namespace

TEST_F(WorkerTest, AnIdleWorkerClaimsWaitingBoxesBeforeParts) {
    LoadFactory(WorkerObject("W", 0, false));
    for (int i = 0; i < 2; ++i) DeliverLanded(Table(), ECollectableItemType::Parts);
    ASSERT_TRUE(StepUntil([] { return Table()->NowOutputAreaCount() >= 1; }, 10));
    ASSERT_GE(Parts()->NowOutputAreaCount(), 1) << "parts are waiting too";

    Worker* w = GetWorker("W");
    w->gameObject()->SetActive(true);
    Step(1, customers_test::kStep);  // its Start: the first poll step
    EXPECT_EQ(w->TargetProducer(), Table());
    EXPECT_TRUE(Table()->hasOutputBeenOccupied);
    EXPECT_FALSE(Parts()->hasOutputBeenOccupied);
    EXPECT_EQ(w->nowHandleType, ECollectableItemType::Boxes);
    EXPECT_EQ(w->targetUnloadProdecerType, EProducerType::Truck);
    EXPECT_TRUE(w->IsOnLoading());
}

TEST_F(WorkerTest, AWorkerWaitsAtAnEmptyPartsStationUntilTheFirstPartThenWalksToIt) {
    LoadFactory(WorkerObject("W", 0), 4);
    Worker* w = GetWorker("W");
    Step(2, customers_test::kStep);  // step A finds no boxes; step B claims the parts station
    ASSERT_EQ(w->TargetProducer(), Parts());
    EXPECT_TRUE(Parts()->hasOutputBeenOccupied) << "claimed with its output still empty";
    const Vector3 start = w->transform()->position();
    ASSERT_TRUE(StepUntil([] { return Parts()->NowOutputAreaCount() >= 1; }, 5));
    EXPECT_LT((w->transform()->position() - start).magnitude(), 0.01f) << "it stood still until the part came";
    ASSERT_TRUE(StepUntil([&] { return w->Collector()->ItemsCountInHand() >= 1; }, 8)) << "walks there and loads it";
    EXPECT_EQ(w->TargetProducer(), Parts()) << "and stays until its hand is full";
}

TEST_F(WorkerTest, StandingInAnOutputWithoutAnErrandLoadsNothing) {
    LoadFactory(WorkerObject("W", 0, false));
    ASSERT_TRUE(StepUntil([] { return Parts()->NowOutputAreaCount() >= 2; }, 5));
    Worker* w = GetWorker("W");
    // Standing in the parts output without an errand: nothing is taken.
    w->transform()->setPosition(Parts()->GetOutputAreaPosition());
    w->setEnabled(false);
    w->gameObject()->SetActive(true);
    Step(8, customers_test::kStep);
    EXPECT_EQ(w->Collector()->ItemsCountInHand(), 0);
}

TEST_F(WorkerTest, TheCollectorLoadsOnlyAtTheClaimedOutput) {
    LoadFactory(WorkerObject("W", 0), 60);  // no part comes while the test runs
    Worker* w = GetWorker("W");
    ASSERT_TRUE(StepUntil([&] { return w->TargetProducer() == Parts(); }, 1)) << "claims the empty parts station";
    for (int i = 0; i < 2; ++i) DeliverLanded(Table(), ECollectableItemType::Parts);
    ASSERT_TRUE(StepUntil([] { return Table()->NowOutputAreaCount() >= 1; }, 10));
    // On a loading errand for the parts station, standing among the table's boxes.
    ASSERT_TRUE(w->Agent()->Warp(Table()->GetOutputAreaPosition()));
    Step(4, customers_test::kStep);
    ASSERT_TRUE(w->IsOnLoading());
    ASSERT_EQ(w->TargetProducer(), Parts());
    EXPECT_EQ(w->Collector()->ItemsCountInHand(), 0) << "the boxes are not the claimed producer's output";
    EXPECT_GE(Table()->NowOutputAreaCount(), 1);
}

TEST_F(WorkerTest, TwoWorkersNeverClaimOnePackingTablesOutput) {
    LoadFactory(WorkerObject("A", -2, false) + "," + WorkerObject("B", 2, false));
    for (int i = 0; i < 2; ++i) DeliverLanded(Table(), ECollectableItemType::Parts);
    ASSERT_TRUE(StepUntil([] { return Table()->NowOutputAreaCount() >= 1; }, 10));
    Worker* a = GetWorker("A");
    Worker* b = GetWorker("B");
    a->gameObject()->SetActive(true);
    b->gameObject()->SetActive(true);
    Step(3, customers_test::kStep);
    EXPECT_EQ(a->TargetProducer(), Table()) << "the first to ask claims the boxes";
    EXPECT_EQ(b->TargetProducer(), Parts()) << "the other finds them claimed and goes for parts";
}

TEST_F(WorkerTest, TheWorkersAloneKeepTheChainGoingUntilTheTruckPays) {
    LoadFactory(WorkerObject("A", -2) + "," + WorkerObject("B", 2));
    ASSERT_TRUE(StepUntil([] { return Truck()->BundlesThrown() >= 2; }, 90)) << "parts -> box -> truck -> cash";
    std::vector<std::string> problems;
    EXPECT_TRUE(ProducerConsistency::CheckAll(problems)) << (problems.empty() ? "" : problems.front());
    EXPECT_GE(Parts()->PartsMade(), Table()->BoxesMade());
    EXPECT_GE(Table()->BoxesMade(), Truck()->BoxesSwallowed());
}

// A delivery target that never takes the load: the worker logs its wait
// every collectErrorTime seconds (a scene value of 0 meaning 10).
struct WaitCase {
    const char* name;
    float sceneValue;
    float effective;
};

class WorkerWaitTest : public WorkerTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WorkerWaitTest, AStuckDeliveryIsLoggedEveryCheckInterval) {
    const WaitCase c = GetParam();
    LoadFactory(WorkerObject("W", 0, true, c.sceneValue), 0.25f, 0);  // the table takes nothing
    Worker* w = GetWorker("W");
    EXPECT_EQ(w->collectErrorTime, c.effective);
    ASSERT_TRUE(StepUntil([&] { return w->TargetProducer() == Table() && !w->IsOnLoading(); }, 20));
    test_support::LogCapture logs;
    const std::string line = "<color=green>W4, GotoInputTarget </color>";
    auto lines = [&] {
        int n = 0;
        for (const auto& [type, text] : logs.lines) n += type == LogType::Log && test_support::WithoutStamp(text) == line;
        return n;
    };
    // The count passes collectErrorTime after collectErrorTime + 1 whole seconds.
    EXPECT_FALSE(StepUntil([&] { return lines() > 0; }, c.effective + 0.5f)) << "not before " << c.effective + 1 << " s";
    ASSERT_TRUE(StepUntil([&] { return lines() == 1; }, 1.0f)) << "due after " << c.effective + 1 << " s";
    ASSERT_TRUE(StepUntil([&] { return lines() == 2; }, c.effective + 1.5f));
    EXPECT_EQ(w->TargetProducer(), Table()) << "carrying parts for a table is no error: it keeps waiting";
}

INSTANTIATE_TEST_SUITE_P(Intervals, WorkerWaitTest,
                         ::testing::Values(WaitCase{"SceneZeroMeansTen", 0, 10}, WaitCase{"Three", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkerTest, CarryingTheWrongKindSendsTheWorkerToATargetForWhatItHolds) {
    LoadFactory(WorkerObject("W", 0, true, 1), 0.25f, 0);
    Worker* w = GetWorker("W");
    ASSERT_TRUE(StepUntil([&] { return w->TargetProducer() == Table() && !w->IsOnLoading(); }, 20));
    // Swap one carried part for a box, as a mix-up would leave it.
    Collector* c = w->Collector();
    std::vector<Ref<GameObject>> held = c->CollectedItemList();
    held.front()->GetComponent<CollectableItem>()->SetCollectableItemType(ECollectableItemType::Boxes);
    ASSERT_TRUE(StepUntil([&] { return w->TargetProducer() == Truck(); }, 4)) << "found at the next check";
    EXPECT_FALSE(Table()->hasInputBeenOccupied) << "the table's reservation is released";
    EXPECT_TRUE(Truck()->hasInputBeenOccupied);
    EXPECT_EQ(w->nowHandleType, ECollectableItemType::Boxes);
    EXPECT_EQ(w->targetUnloadProdecerType, EProducerType::Truck);
}

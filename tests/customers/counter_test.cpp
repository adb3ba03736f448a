// The drop-off counter: queue places, the queue moving up, hand-over counts
// and the input capacity it takes when its output empties.
#include "customers_fixture.h"

using namespace engine;
using namespace customers_test;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class CounterTest : public CustomersTest {};

}  // namespace

TEST_F(CounterTest, RegistersWithTheManagerAndTheRoster) {
    LoadShop(DropOff());
    Step(1, kStep);
    Counter* counter = DropOffCounter();
    CounterProducer* p = DropOffProducer();
    auto* manager = GameManager::Instance()->CounterManager();
    ASSERT_NE(manager, nullptr);
    // ASSERT rather than EXPECT, because the next line indexes the list and an empty one would
    // make that undefined.
    ASSERT_EQ(manager->CounterList().size(), 1u);
    EXPECT_EQ(manager->CounterList()[0].get(), counter);
    EXPECT_EQ(manager->TotalArrayPositionCount, 5);
    auto& roster = GameManager::Instance()->ProducerManager()->CounterProducersList();
    ASSERT_EQ(roster.size(), 1u);
    EXPECT_EQ(roster[0].get(), p);
    EXPECT_EQ(p->GetCounter(), counter);
    EXPECT_EQ(p->ProducerType(), EProducerType::Counter);
    EXPECT_EQ(p->InputItemType(), ECollectableItemType::_NULL);
    EXPECT_EQ(p->OutputItemType(), ECollectableItemType::DirtyCloth);
    EXPECT_EQ(p->inputArea->CollectableItemType(), ECollectableItemType::_NULL);
    EXPECT_EQ(p->outputArea->CollectableItemType(), ECollectableItemType::DirtyCloth);
    EXPECT_EQ(p->outputArea->RootProducer(), p);
    EXPECT_EQ(p->MaxOutputAreaCount(), 10);
}

// Place n lies at z = 3 + 2n, so the first three are 3, 5 and 7. The start point's 90 degree turn
// must not swing the line onto the x axis.
TEST_F(CounterTest, QueueRunsAlongWorldZFromATurnedStartPoint) {
    LoadShop(DropOff());  // start (5, 0, 3) turned 90 degrees, interval 2
    Step(1, kStep);
    // The customers are created on the places they are due to get, so rank and destination can be
    // checked without waiting for a walk.
    Customer* a = MakeCustomer({5, 0, 3}, 1);
    Customer* b = MakeCustomer({5, 0, 5}, 1);
    Customer* c = MakeCustomer({5, 0, 7}, 1);
    Step(1, kStep);
    EXPECT_EQ(a->QueueRank(), 0);
    EXPECT_EQ(b->QueueRank(), 1);
    EXPECT_EQ(c->QueueRank(), 2);
    EXPECT_TRUE(Near(DropOffCounter()->GetQueuePosition(0), {5, 0, 3}));
    EXPECT_TRUE(Near(DropOffCounter()->GetQueuePosition(2), {5, 0, 7}));
    EXPECT_TRUE(Near(a->NavAgent()->requestedDestination(), {5, 0, 3}));
    EXPECT_TRUE(Near(c->NavAgent()->requestedDestination(), {5, 0, 7}));
    EXPECT_EQ(DropOffCounter()->EntityCount, 3);
    EXPECT_EQ(DropOffCounter()->CustomerList().size(), 3u);
}

TEST_F(CounterTest, MissingStartPointQueuesFromTheCounterAndSaysSoOnce) {
    test_support::LogCapture logs;
    DropOffSpec spec;
    spec.withStart = false;
    spec.at = {2, 0, 1};
    LoadShop(DropOff(spec));
    Step(1, kStep);
    EXPECT_EQ(DropOffCounter()->QueueStartPoint(), DropOffCounter()->transform());
    // The very long put interval keeps this customer at the front for the whole test, so the
    // second one stays at z = 1 + 2 = 3.
    Customer* a = MakeCustomer({2, 0, 1}, 1, /*putInterval=*/1000);
    Customer* b = MakeCustomer({2, 0, 3}, 1);
    Step(1, kStep);
    EXPECT_TRUE(Near(b->NavAgent()->requestedDestination(), {2, 0, 3}));
    (void)a;
    // Ten more frames with customers queueing give a message repeated per frame the chance to show
    // up in the count below.
    Step(10, kStep);
    int said = 0;
    // The comparison adds 1 for a matching line and 0 for another, so said is the number of times
    // the message was logged.
    for (auto& l : logs.lines) said += l.second == "排队初始位置为空，已重置为柜台位置";
    EXPECT_EQ(said, 1);
}

// The front customer brings one item and the others two, so it finishes while they still hold
// theirs. Its departure must shift both the list and the walking targets: z 5 becomes 3 and z 7
// becomes 5.
TEST_F(CounterTest, FrontCustomerLeavingMovesTheRestUp) {
    LoadShop(DropOff());
    Step(1, kStep);
    Customer* a = MakeCustomer({5, 0, 3}, 1);
    Customer* b = MakeCustomer({5, 0, 5}, 2);
    Customer* c = MakeCustomer({5, 0, 7}, 2);
    ASSERT_TRUE(StepUntil([&] { return a->HasPutDownDirtyClothes(); }, 3));
    // Putting down and leaving the queue are awaited separately, so the test does not depend on
    // both happening in the same frame.
    ASSERT_TRUE(StepUntil([&] { return DropOffCounter()->EntityCount == 2; }, 3));
    Counter* counter = DropOffCounter();
    ASSERT_EQ(counter->CustomerList().size(), 2u);
    EXPECT_EQ(counter->CustomerList()[0].get(), b);
    EXPECT_EQ(counter->CustomerList()[1].get(), c);
    EXPECT_EQ(b->QueueRank(), 0);
    EXPECT_EQ(c->QueueRank(), 1);
    EXPECT_TRUE(b->NavAgent()->enabled()) << "walking one place up";
    EXPECT_TRUE(Near(b->NavAgent()->requestedDestination(), {5, 0, 3}));
    EXPECT_TRUE(Near(c->NavAgent()->requestedDestination(), {5, 0, 5}));
    EXPECT_EQ(a->QueueRank(), -1) << "no pick-up counter in this shop";
    // The new front customer puts its clothes down once it arrives.
    EXPECT_TRUE(StepUntil([&] { return b->HasPutDownDirtyClothes(); }, 3));
}

// Being full is a report and not a barrier: the queue says so from the fifth customer on, yet the
// sixth still gets rank 5 and the place at z = 3 + 2 * 5 = 13. The long put interval keeps anyone
// from leaving while the queue fills.
TEST_F(CounterTest, SixthCustomerJoinsAFullQueue) {
    LoadShop(DropOff());  // maxInQueueCount 5
    Step(1, kStep);
    std::vector<Customer*> cs;
    for (int i = 0; i < 6; ++i) {
        cs.push_back(MakeCustomer({5, 0, 3.0f + 2 * i}, 1, /*putInterval=*/1000));
        Step(1, kStep);
        EXPECT_EQ(DropOffCounter()->IsQueneFull(), i >= 4) << i;
    }
    EXPECT_EQ(cs[5]->QueueRank(), 5);
    EXPECT_EQ(DropOffCounter()->EntityCount, 6);
    EXPECT_TRUE(Near(cs[5]->NavAgent()->requestedDestination(), {5, 0, 13}));
}

// AddOutPut puts the item on the list and raises the expected count at once, while the landed
// count waits for ForOutputTakeIn at the end of the flight. Code that asks for free room and code
// that takes items therefore see different numbers during a flight.
TEST_F(CounterTest, HandOverReservesAtOnceAndCountsOnLanding) {
    LoadShop(DropOff());
    Step(1, kStep);
    CounterProducer* p = DropOffProducer();
    PutMotionData flight;
    flight.jumpTime = 0.5f;
    for (int i = 0; i < 3; ++i) {
        GameObject* item = MakeItem(ECollectableItemType::DirtyCloth);
        p->AddOutPut(item);
        Ref<CounterProducer> ref(p);
        flight.StartDo(item->transform(), p->GetEndOutputPosition()).OnComplete([ref] { ref->ForOutputTakeIn(); });
    }
    EXPECT_EQ(p->ExpressionOutputCount(), 3);
    EXPECT_EQ(p->OutputAreaItemList().size(), 3u);
    EXPECT_EQ(p->NowOutputAreaCount(), 0);
    EXPECT_TRUE(Near(p->OutputAreaItemList()[2]->transform()->position(), {0, 1, -3}, 0.01f)) << "still on its way";
    // Three frames of 0.125 s make 0.375 s, short of the 0.5 s jump; the fourth reaches 0.5 s and
    // lands the three items together.
    Step(3, kStep);
    EXPECT_EQ(p->NowOutputAreaCount(), 0);
    Step(1, kStep);
    EXPECT_EQ(p->NowOutputAreaCount(), 3);
    EXPECT_TRUE(Near(p->OutputAreaItemList()[2]->transform()->position(), p->GetOutputAreaPosition() + Vector3(0, 0.5f, 0)));
    EXPECT_TRUE(Problems().empty());
}

TEST_F(CounterTest, EmptyingTheOutputSetsTheInputCapacity) {
    LoadShop(DropOff());  // cleanClothesMaxCount 7, input capacity 0 from the table
    Step(1, kStep);
    CounterProducer* p = DropOffProducer();
    // No customer brought these items, so the promise is set by hand to match them; each take
    // below lowers it by one, from 2 to 1 to 0.
    p->SetPredictOutputCount(2);
    for (int i = 0; i < 2; ++i) {
        GameObject* item = MakeItem(ECollectableItemType::DirtyCloth);
        p->AddOutPut(item);
        // Called directly, without a flight, so the item counts as landed straight away.
        p->ForOutputTakeIn();
    }
    EXPECT_EQ(p->MaxInputAreaCount(), 0);
    // The capture starts after the set-up, so the check for an empty log covers just the first
    // take, which must not announce a capacity yet.
    test_support::LogCapture logs;
    ASSERT_NE(TakeTop(p), nullptr);
    EXPECT_EQ(p->NowOutputAreaCount(), 1);
    EXPECT_EQ(p->ExpressionOutputCount(), 1);
    EXPECT_EQ(p->PredictOutputCount(), 1);
    EXPECT_EQ(p->MaxInputAreaCount(), 0) << "a landed item is left";
    EXPECT_TRUE(logs.lines.empty());
    ASSERT_NE(TakeTop(p), nullptr);
    EXPECT_EQ(p->NowOutputAreaCount(), 0);
    EXPECT_EQ(p->ExpressionOutputCount(), 0);
    EXPECT_TRUE(p->OutputAreaItemList().empty());
    EXPECT_EQ(p->PredictOutputCount(), 0);
    // Taking the last landed item is what raises the input capacity from 0 to
    // cleanClothesMaxCount, here 7.
    EXPECT_EQ(p->MaxInputAreaCount(), 7);
    EXPECT_TRUE(logs.Contains("<color=green>-Debug- 设置最大输入区数量为：7</color>", LogType::Log));
}

// One customer's round: putting down, choosing a pick-up counter, hiding
// beyond the visible places, picking up with its count display, leaving.
#include "customers/waste_basket.h"
#include "customers_fixture.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/box_collider.h"

using namespace engine;
using namespace customers_test;

namespace {

// Gives a spawner that exists but brings nobody within a test. The round still needs one: leaving
// customers walk to it, and it keeps the pick and served counts.
SpawnerSpec Idle() {
    SpawnerSpec s;
    s.minInterval = s.maxInterval = 10000;
    return s;
}

class CustomerTest : public CustomersTest {
protected:
    // By default the shop gets one pick-up counter; an empty list builds a shop without one.
    void LoadRound(const DropOffSpec& d = {}, const std::vector<PickUpSpec>& picks = {PickUpSpec{}}) {
        std::string objects = DropOff(d) + "," + Spawner(Idle());
        for (auto& p : picks) objects += "," + PickUp(p);
        LoadShop(objects);
        Step(1, kStep);
    }
    // A customer that stands in no queue yet, only to fill a pick-up counter's list.
    Customer* Placeholder() {
        // Created inactive and put into a counter's list by the test itself, so it takes up a rank
        // without walking or being served.
        GameObject* go = GameObject::CreateInactive("Placeholder" + std::to_string(++made_));
        return go->AddComponent<Customer>();
    }
    // Steps small frames until the customer has arrived at the front and started `flag`.
    bool ArriveFront(Customer* c, bool pickUp) {
        // Frames of 1/64 s stop the wait soon after the flag rises, so little of the put or pick
        // interval is used up when the test goes on with its own frame lengths.
        return StepUntil([&] { return pickUp ? c->HasGetCleanClothes() : c->HasPutDownDirtyClothes(); }, 5, 1.0f / 64);
    }
};

}  // namespace

TEST_F(CustomerTest, PutDownLetsTwoItemsGoInALongFrameAndCarriesTheRest) {
    LoadRound();
    // The time cap has to be raised, or the long frame would be cut short and the two-item case
    // not reached.
    world.time().maximumDeltaTime = 2.0f;  // let one frame last 1.2 s
    Customer* c = MakeCustomer({5, 0, 3}, 3, /*putInterval=*/0.5f);
    ASSERT_TRUE(ArriveFront(c, false));
    CounterProducer* p = DropOffProducer();
    EXPECT_EQ(p->ExpressionOutputCount(), 0);
    // 1.2 s holds two intervals of 0.5 s and leaves 0.2 s, which must carry over to the third
    // item.
    Step(1, 1.2f);
    EXPECT_EQ(p->ExpressionOutputCount(), 2);
    EXPECT_EQ(c->onHandCount, 1);
    EXPECT_EQ(c->ItemsOnHandsList().size(), 1u);
    EXPECT_EQ(DropOffCounter()->DirtyClothesList().size(), 2u);
    Step(1, 0.25f);  // 0.2 carried + 0.25 < 0.5
    EXPECT_EQ(p->ExpressionOutputCount(), 2);
    Step(1, 0.125f);  // 0.575
    EXPECT_EQ(p->ExpressionOutputCount(), 3);
    EXPECT_EQ(c->onHandCount, 0);
    // Each flight ends on its landing place and counts there.
    Step(4, kStep);
    EXPECT_EQ(p->NowOutputAreaCount(), 3);
    EXPECT_TRUE(Near(p->OutputAreaItemList()[2]->transform()->position(), p->GetOutputAreaPosition() + Vector3(0, 0.5f, 0)));
    // Items handed over no longer belong to the customer, so they stay in the shop when it leaves.
    EXPECT_EQ(p->OutputAreaItemList()[0]->transform()->parent(), GameManager::Instance()->TemplateObjectManager()->transform());
    EXPECT_TRUE(Problems().empty());
}

TEST_F(CustomerTest, AFullCounterStopsThePutDownAndTheWaitDoesNotCount) {
    DropOffSpec d;
    // Room for two of the customer's three items, so the third has to wait for a free place.
    d.output = 2;
    LoadRound(d);
    Customer* c = MakeCustomer({5, 0, 3}, 3, /*putInterval=*/0.5f);
    ASSERT_TRUE(ArriveFront(c, false));
    CounterProducer* p = DropOffProducer();
    ASSERT_TRUE(StepUntil([&] { return p->NowOutputAreaCount() == 2; }, 3, kStep));
    Step(static_cast<int>(3 / kStep), kStep);  // blocked for 3 s
    EXPECT_EQ(c->onHandCount, 1);
    ASSERT_NE(TakeTop(p), nullptr);
    EXPECT_EQ(p->ExpressionOutputCount(), 1);
    // If the blocked time counted, the last item would go in the first frame after the take.
    Step(3, kStep);  // 0.375 s: the 3 s of waiting bought nothing
    EXPECT_EQ(c->onHandCount, 1);
    // 0.375 s + 0.25 s = 0.625 s passes the 0.5 s interval, so the last item goes and fills the
    // freed place.
    Step(2, kStep);
    EXPECT_EQ(c->onHandCount, 0);
    EXPECT_EQ(p->ExpressionOutputCount(), 2);
}

// With no clothes both stages complete without moving an item, but the customer still changes
// queues: it leaves the drop-off, counts as one at the pick-up, and is taken off there again.
TEST_F(CustomerTest, ACustomerWithNothingGoesStraightOnPaysNothingAndLeaves) {
    LoadRound();
    Customer* c = MakeCustomer({5, 0, 3}, 0);
    ASSERT_TRUE(ArriveFront(c, false));
    NewCounterProducer* pick = PickCounter();
    EXPECT_EQ(c->targetNewCounter.get(), pick);
    EXPECT_EQ(DropOffCounter()->EntityCount, 0);
    ASSERT_EQ(pick->EntityCount(), 1);
    EXPECT_EQ(TheSpawner()->CustomerPickCount, 1);
    ASSERT_TRUE(ArriveFront(c, true));
    // It took nothing, paid nothing and is on its way out.
    EXPECT_EQ(pick->EntityCount(), 0);
    EXPECT_EQ(TheSpawner()->CustomerPickCount, 0);
    EXPECT_EQ(pick->CashThrown(), 0);
    EXPECT_TRUE(c->NavAgent()->enabled());
    EXPECT_TRUE(Near(c->NavAgent()->requestedDestination(), TheSpawner()->transform()->position()));
    // Taken while the customer still exists. The raw pointer c must not be used after the next
    // step, whereas the Ref turns false once the object is destroyed.
    Ref<GameObject> ref = c->gameObject();
    Step(static_cast<int>(1.5f / kStep), kStep);  // destroyCustomerTime 1
    EXPECT_FALSE(ref);
    EXPECT_EQ(TheSpawner()->ServedCount(), 1);
}

// The first two numbers are the customers already waiting at PickA and PickB; chosen names the
// counter the newcomer must join.
struct ChoiceCase {
    int first;
    int second;
    const char* chosen;
};

class CounterChoice : public CustomerTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CounterChoice, FewestCustomersWinsAndTiesGoToTheFirstRegistered) {
    const ChoiceCase k = GetParam();
    PickUpSpec a;
    a.name = "PickA";
    PickUpSpec b;
    b.name = "PickB";
    // Placed well away from PickA, so the destination check below can tell the two queues apart.
    b.at = {-12, 0, 0};
    LoadRound({}, {a, b});
    for (int i = 0; i < k.first; ++i) PickCounter("PickA")->CustomersList().push_back(Placeholder());
    for (int i = 0; i < k.second; ++i) PickCounter("PickB")->CustomersList().push_back(Placeholder());
    test_support::LogCapture logs;
    Customer* c = MakeCustomer({5, 0, 3}, 0);
    ASSERT_TRUE(ArriveFront(c, false));
    EXPECT_EQ(c->targetNewCounter.get(), PickCounter(k.chosen));
    // The newcomer joins at the end, so its rank equals the number already there: with 3 at PickA
    // and 2 at PickB it gets rank 2 at PickB.
    int expectedRank = std::string(k.chosen) == "PickA" ? k.first : k.second;
    EXPECT_EQ(c->QueueRank(), expectedRank);
    EXPECT_TRUE(Near(c->NavAgent()->requestedDestination(), PickCounter(k.chosen)->GetQuenePosition(expectedRank)));
    EXPECT_TRUE(logs.Contains("<color=magenta>-Debug- 顾客寻找新柜台</color>", LogType::Log));
}

// Two ties, one of them between empty counters, and one clear win for either side. The 3 against 2
// case shows that the first registered counter does not win by position alone.
INSTANTIATE_TEST_SUITE_P(Cases, CounterChoice,
                         ::testing::Values(ChoiceCase{2, 2, "PickA"}, ChoiceCase{3, 2, "PickB"}, ChoiceCase{1, 2, "PickA"},
                                           ChoiceCase{0, 0, "PickA"}));

TEST_F(CustomerTest, NoPickUpCounterStrandsTheCustomer) {
    LoadRound({}, {});
    test_support::LogCapture logs;
    Customer* c = MakeCustomer({5, 0, 3}, 0);
    ASSERT_TRUE(ArriveFront(c, false));
    EXPECT_TRUE(logs.Contains("未找到目标柜台"));
    // It has left the drop-off queue and joined no other, which rank -1 stands for.
    EXPECT_EQ(c->QueueRank(), -1);
    EXPECT_FALSE(c->NavAgent()->enabled()) << "it stays where it put its clothes down";
    EXPECT_EQ(TheSpawner()->CustomerPickCount, 0);
}

TEST_F(CustomerTest, BeyondTheVisiblePlacesHiddenAfterFiveSecondsShownWhenMovingUp) {
    LoadRound();  // pick-up maxInQueueCount 3
    NewCounterProducer* pick = PickCounter();
    // The placeholders fill ranks 0 to 2, the three visible places, so the real customer lands on
    // rank 3, the first one to be hidden.
    for (int i = 0; i < 3; ++i) pick->CustomersList().push_back(Placeholder());
    Customer* c = MakeCustomer({5, 0, 3}, 0);
    ASSERT_TRUE(ArriveFront(c, false));
    EXPECT_EQ(c->QueueRank(), 3);
    EXPECT_TRUE(c->HideScheduled());
    GameObject* body = c->hideGo.get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->name(), "Body");
    // 4.75 s is just short of the five second delay; three more frames bring it to 5.125 s.
    Step(static_cast<int>(4.75f / kStep), kStep);
    EXPECT_FALSE(c->IsHidden());
    Step(3, kStep);
    EXPECT_TRUE(c->IsHidden());
    EXPECT_EQ(body->layer(), Customer::kHiddenLayer);
    // The front one leaves: everyone moves up and the fourth is within the visible places again.
    pick->CustomersList().erase(pick->CustomersList().begin());
    // Called by hand, because erasing from the list does not tell the customers behind that they
    // have moved up. At rank 2 the customer must be shown again at once, without a delay.
    c->MoveOnNew();
    EXPECT_EQ(c->QueueRank(), 2);
    EXPECT_FALSE(c->IsHidden());
    EXPECT_EQ(body->layer(), Customer::kShownLayer);
    EXPECT_TRUE(Near(c->NavAgent()->requestedDestination(), pick->GetQuenePosition(2)));
}

TEST_F(CustomerTest, MovingUpBeforeTheHideFiresCancelsIt) {
    LoadRound();
    NewCounterProducer* pick = PickCounter();
    for (int i = 0; i < 3; ++i) pick->CustomersList().push_back(Placeholder());
    Customer* c = MakeCustomer({5, 0, 3}, 0);
    ASSERT_TRUE(ArriveFront(c, false));
    // Two seconds in, the hide is scheduled but has not fired.
    Step(static_cast<int>(2 / kStep), kStep);
    pick->CustomersList().erase(pick->CustomersList().begin());
    c->MoveOnNew();
    EXPECT_FALSE(c->HideScheduled());
    // Six more seconds make eight in total, past the five second delay, so a hide that was still
    // pending would have shown itself.
    Step(static_cast<int>(6 / kStep), kStep);
    EXPECT_FALSE(c->IsHidden());
}

TEST_F(CustomerTest, PicksUpWithItsCountDisplayThenPaysAndLeaves) {
    std::string objects = DropOff() + "," + Spawner(Idle()) + "," + PickUp();
    LoadShop(objects);
    Step(1, kStep);
    // A customer from the spawner has a count display; this one gets one the same way.
    CustomerProducer* spawner = TheSpawner();
    Customer* c = MakeCustomer({5, 0, 3}, 3);
    GameObject* tpl = spawner->clothUI.get();
    GameObject* display = Instantiate(tpl, tpl->transform()->position(), tpl->transform()->rotation());
    display->transform()->SetParent(c->transform(), true);
    c->clothCountUI.clothesCountCanvas = display;
    c->clothCountUI.text = display->GetComponentInChildren<TextMesh>(true);
    // Starts hidden, so finding it active after the arrival proves that the pick-up turned it on.
    display->SetActive(false);

    CounterProducer* drop = DropOffProducer();
    NewCounterProducer* pick = PickCounter();
    ASSERT_TRUE(StepUntil([&] { return c->onHandCount == 0; }, 5));
    ASSERT_TRUE(StepUntil([&] { return drop->NowOutputAreaCount() == 3; }, 2));
    // The dirty items are cleared away by hand, as no carrier exists in this test.
    for (int i = 0; i < 3; ++i) ASSERT_NE(TakeTop(drop), nullptr);
    EXPECT_EQ(drop->PredictOutputCount(), 0);
    ASSERT_TRUE(ArriveFront(c, true));
    EXPECT_TRUE(display->activeSelf());
    // The text counts down the items still to come. Starting the list with the value at arrival
    // lets the loop record just the changes.
    std::vector<std::string> shown{c->clothCountUI.text->text};
    bool hiddenBeforeCash = true;
    for (int i = 0; i < 3; ++i) DeliverClean(pick);
    // Stops at the first cash thrown, with 40 frames (5 s) as the limit, so that a pick-up that
    // stalls fails the checks instead of hanging the test.
    for (int i = 0; i < 40 && pick->CashThrown() == 0; ++i) {
        Step(1, kStep);
        if (display->activeSelf() && shown.back() != c->clothCountUI.text->text) shown.push_back(c->clothCountUI.text->text);
        // Looks at the display in the very frame the cash appears, because the display must
        // already be off by then.
        if (pick->CashThrown() > 0 && display->activeSelf()) hiddenBeforeCash = false;
    }
    // The last value may have been set in the frame the display was hidden.
    if (shown.back() != c->clothCountUI.text->text) shown.push_back(c->clothCountUI.text->text);
    // The full countdown also shows that no frame took two items, since a value would then be
    // missing.
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_TRUE(hiddenBeforeCash);
    EXPECT_FALSE(display->activeSelf());
    EXPECT_EQ(c->onHandCount, 3);
    EXPECT_EQ(c->ClothesCount(), 3);
    EXPECT_EQ(pick->NowInputAreaCount(), 0);
    EXPECT_EQ(pick->EntityCount(), 0);
    EXPECT_TRUE(Near(c->NavAgent()->requestedDestination(), spawner->transform()->position()));
    for (auto& item : c->ItemsOnHandsList()) EXPECT_EQ(item->transform()->parent(), c->CollectableItemParent());
    // Leaving with its clean clothes: they go with it.
    Ref<GameObject> carried = c->ItemsOnHandsList()[0];
    // Both references are taken before the customer leaves, as the list and the pointer c go away
    // with it.
    Ref<GameObject> self = c->gameObject();
    ASSERT_TRUE(StepUntil([&] { return pick->CashThrown() == 6; }, 3)) << "3 items x 2 bundles";
    EXPECT_FALSE(self);
    EXPECT_FALSE(carried);
}

TEST_F(CustomerTest, ACleanItemStillFlyingInLandsWhenTaken) {
    LoadRound();
    NewCounterProducer* pick = PickCounter();
    Customer* c = MakeCustomer({5, 0, 3}, 1);
    ASSERT_TRUE(StepUntil([&] { return c->onHandCount == 0; }, 5));
    ASSERT_TRUE(ArriveFront(c, true));
    // A flight of 5 s cannot end within the one second wait below, so a landing seen there was
    // forced by the customer taking the item.
    GameObject* clean = DeliverClean(pick, /*flight=*/5.0f);
    EXPECT_EQ(pick->ExpressionInputCount(), 0);
    ASSERT_TRUE(StepUntil([&] { return c->onHandCount == 1; }, 1));
    EXPECT_EQ(pick->ExpressionInputCount(), 1) << "its landing ran before the customer's flight";
    EXPECT_EQ(clean->transform()->parent(), c->CollectableItemParent());
    // Once the customer's own pick-up flight is over, the item must rest at the origin of its hand
    // parent.
    Step(3, kStep);
    EXPECT_TRUE(Near(clean->transform()->localPosition(), Vector3::zero(), 1e-3f));
}

TEST_F(CustomerTest, ARefusedWalkIsLoggedAndAskedForAgainUntilItStarts) {
    DropOffSpec far;
    // The queue place itself is out of reach, so the walk is refused from the start, not
    // interrupted halfway.
    far.start = {5, 0, 45};  // beyond the ground: no mesh to walk to
    LoadRound(far);
    test_support::LogCapture logs;
    Customer* c = MakeCustomer({5, 0, 3}, 1);
    Step(8, kStep);
    EXPECT_TRUE(logs.Contains("cannot walk to (5.00, 0.00, 45.00); trying again"));
    EXPECT_TRUE(c->IsRetryingWalk());
    EXPECT_FALSE(c->HasPutDownDirtyClothes()) << "a refused walk is no arrival";

    // The floor grows under the queue place: the next try walks there.
    GameObject* strip = GameObject::Create("Strip");
    // The strip is 20 deep around z 40 and so covers z 30 to 50, including the place at 45. Its
    // height of 1 around y -0.5 puts the top at y 0, level with the queue place.
    strip->transform()->setPosition({5, -0.5f, 40});
    strip->AddComponent<BoxCollider>()->setSize({10, 1, 20});
    strip->AddComponent<NavMeshSource>()->setKind(NavSourceKind::Floor);
    // The new floor takes part in path finding after the navigation mesh is rebuilt, so the retry
    // depends on this request.
    World::Current()->GetSystem<NavigationSystem>().RequestRebuild();
    // The long limit covers the rebuild, the next try and a walk of 42 units from z 3 to z 45.
    EXPECT_TRUE(StepUntil([&] { return c->HasPutDownDirtyClothes(); }, 20));
    EXPECT_FALSE(c->IsRetryingWalk());
    EXPECT_TRUE(Near(c->transform()->position(), {5, 0, 45}, 0.5f));
}

TEST_F(CustomerTest, ABundleThrownAwayLetsTheLastWaitingCustomerOffOne) {
    LoadRound();
    EXPECT_FALSE(WasteBasket::LetOffOne()) << "nobody waits";
    NewCounterProducer* pick = PickCounter();
    Customer* front = Placeholder();
    Customer* back = Placeholder();
    // The front customer waits for two items and the back one for one, so the calls below show who
    // is let off first and what happens when that one needs nothing more.
    front->clothesCount = 2;
    back->clothesCount = 1;
    pick->CustomersList().push_back(front);
    pick->CustomersList().push_back(back);
    ASSERT_TRUE(WasteBasket::LetOffOne());
    EXPECT_EQ(back->clothesCount, 0) << "the one furthest back first";
    // The back customer now waits for nothing, so the search moves on to the front one and lowers
    // it from 2 to 1.
    ASSERT_TRUE(WasteBasket::LetOffOne());
    EXPECT_EQ(front->clothesCount, 1);
    // With 1 of 1 in hand at the front and 0 needed at the back, nobody is left to let off and the
    // call must return false.
    front->onHandCount = 1;  // holds all it still waits for
    EXPECT_FALSE(WasteBasket::LetOffOne());
}

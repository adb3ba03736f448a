// The laundry helper: claims, walks, reservations and the delivery time-out,
// on the real navmesh with real machines and counters.
#include "customers/customer.h"
#include "player/universal_animator.h"
#include "support/staff_fixture.h"

using namespace engine;
using namespace staff_test;
using customers_test::kStep;

namespace {

class HelperTest : public StaffTest {
protected:
    // Bob walking to the dirty clothes put on the drop-off, one step on; his Animator.
    void BobWalking(Helper*& bob, Animator*& anim) {
        LoadStaffShop(HelperObject("Bob", {-8, 0, -2}));
        bob = GetHelper("Bob");
        anim = bob->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        PutOnDropOff();
        ASSERT_TRUE(StepUntil([&] { return bob->Agent()->velocity().magnitude() > 0.1f; }, 3.0f));
        Step(1, kStep);
    }
};

}  // namespace

TEST_F(HelperTest, FirstToAskClaimsTheMachineTheOtherKeepsLooking) {
    // Both helpers are loaded inactive, so the bundles can be washed first and neither helper
    // starts polling before the test switches it on.
    LoadStaffShop(HelperObject("First", {0, 0, 0}, false) + "," + HelperObject("Second", {1, 0, 0}, false));
    WashingMachine* wash = Machine("WashA");
    ASSERT_TRUE(WashInto(wash, 2));
    Helper* first = GetInactiveHelper("First");
    Helper* second = GetInactiveHelper("Second");
    // The order of activation decides who asks first. Both wake in the same frame, so the claim
    // has to be visible to the second helper at once.
    first->gameObject()->SetActive(true);
    second->gameObject()->SetActive(true);
    Step(1, kStep);

    EXPECT_EQ(first->TargetProducer(), wash);
    EXPECT_TRUE(first->IsOnLoading());
    // This flag is the reservation that keeps the second helper away from the machine's output.
    EXPECT_TRUE(wash->hasOutputBeenOccupied);
    EXPECT_EQ(second->TargetProducer(), nullptr);
    EXPECT_TRUE(second->HasBeganPollingOutut) << "still polling";

    // The second keeps asking both sides while the first loads; once the
    // first has emptied the machine it carries the clean bundles to the pick-up counter.
    NewCounterProducer* pick = PickCounter();
    // Two bundles were washed, so a count of 2 means the whole load has arrived. The 30 seconds
    // cover loading, the walk and the unloading.
    ASSERT_TRUE(StepUntil([&] { return pick->NowInputAreaCount() == 2; }, 30.0f));
    EXPECT_EQ(second->TargetProducer(), nullptr);
    EXPECT_FALSE(second->IsOnLoading());
    // The reservation has to end with the loading, or the machine's later output would stay closed
    // to every helper.
    EXPECT_FALSE(wash->hasOutputBeenOccupied);
    EXPECT_TRUE(first->IsHandEmpty());
}

TEST_F(HelperTest, MachineEmptiedBeforeArrivalSendsTheHelperBackToPolling) {
    LoadStaffShop(HelperObject("Bob", {0, 0, 8}, false));
    WashingMachine* wash = Machine("WashB");
    ASSERT_TRUE(WashInto(wash, 2));
    Helper* bob = GetInactiveHelper("Bob");
    bob->gameObject()->SetActive(true);
    Step(1, kStep);
    // The claim is made from afar, in the first frame, which leaves time to empty the machine
    // before the helper gets there.
    ASSERT_EQ(bob->TargetProducer(), wash);

    // The player takes both bundles while the helper is still on its way.
    while (GameObject* top = TakeTop(wash)) Destroy(top);
    Step(1, kStep);
    ASSERT_TRUE(wash->OutputAreaItemList().empty());

    // Loading ends although nothing was picked up, and the reservation is given back just as after
    // a successful load.
    ASSERT_TRUE(StepUntil([&] { return !bob->IsOnLoading(); }, 3.0f));
    EXPECT_FALSE(wash->hasOutputBeenOccupied);
    // Empty-handed, the delivery to the pick-up counter ends at once and the output poll runs again.
    ASSERT_TRUE(StepUntil([&] { return !bob->IsOnUnloading() && bob->HasBeganPollingOutut; }, 3.0f));
    EXPECT_TRUE(bob->IsHandEmpty());
    EXPECT_EQ(bob->TargetProducer(), nullptr);
    // The destination is cleared with the errand, so the next one is derived from what the helper
    // then carries.
    EXPECT_EQ(bob->targetUnloadProdecerType, EProducerType::_NULL);
    EXPECT_FALSE(PickCounter()->hasInputBeenOccupied);
}

TEST_F(HelperTest, WaitsAtTheDropOffWhileItsCountSaysItemsAreComing) {
    LoadStaffShop(HelperObject("Bob", {-8, 0, 2}, false));
    CounterProducer* counter = DropOffProducer();
    PutOnDropOff();
    Helper* bob = GetInactiveHelper("Bob");
    bob->gameObject()->SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return bob->TargetProducer() == counter; }, 1.0f));

    // The list empties while the count still says one: the helper waits there.
    Ref<GameObject> listed = counter->OutputAreaItemList().front();
    // The list and the count are separate: clearing the list leaves the count at 1. The reference
    // taken above keeps a handle on the object, so it can still be destroyed.
    counter->OutputAreaItemList().clear();
    Destroy(listed.get());
    ASSERT_EQ(counter->NowOutputAreaCount(), 1);
    // Six simulated seconds, turned into frames by dividing by the step. The claim must outlast
    // them, since the count still promises an item.
    Step(static_cast<int>(6.0f / kStep), kStep);
    EXPECT_TRUE(bob->IsOnLoading());
    EXPECT_EQ(bob->TargetProducer(), counter);
    EXPECT_TRUE(counter->hasOutputBeenOccupied);

    // With the count at zero nothing more is expected, so the wait ends and the drop-off's
    // reservation is released.
    counter->SetNowOutputAreaCount(0);
    ASSERT_TRUE(StepUntil([&] { return !bob->IsOnLoading(); }, 1.5f));
    EXPECT_FALSE(counter->hasOutputBeenOccupied);
    // Empty-handed, it picks a machine and its delivery ends at once.
    ASSERT_TRUE(StepUntil([&] { return bob->TargetProducer() == nullptr && bob->HasBeganPollingOutut; }, 1.0f));
    // The short empty-handed errand must not leave the machine's input reserved.
    EXPECT_FALSE(Machine("WashA")->hasInputBeenOccupied);
}

TEST_F(HelperTest, RunsTheWholeChainAlone) {
    LoadStaffShop(HelperObject("Bob", {-8, 0, 2}));
    for (int i = 0; i < 2; ++i) PutOnDropOff();
    Helper* bob = GetHelper("Bob");
    ASSERT_TRUE(StepUntil([&] { return bob->TargetProducer() == DropOffProducer(); }, 1.0f));
    // Unloading begins only after both bundles are loaded, so the hand count of 2 below is the
    // full load and the target has moved on from the drop-off to a machine.
    ASSERT_TRUE(StepUntil([&] { return bob->IsOnUnloading(); }, 20.0f));
    EXPECT_EQ(bob->Collector()->ItemsCountInHand(), 2);
    EXPECT_EQ(bob->TargetProducer(), Machine("WashA")) << "equal machines: the earlier one";
    EXPECT_TRUE(Machine("WashA")->hasInputBeenOccupied);
    // Both conditions are needed: the hand can be empty while the errand is still open, and the
    // input reservation is checked as released only after it has closed.
    ASSERT_TRUE(StepUntil([&] { return bob->IsHandEmpty() && !bob->IsOnUnloading(); }, 20.0f));
    EXPECT_FALSE(Machine("WashA")->hasInputBeenOccupied);
    // Washed, then carried on to the pick-up counter.
    ASSERT_TRUE(StepUntil([&] { return PickCounter()->NowInputAreaCount() == 2; }, 60.0f));
    EXPECT_FALSE(Machine("WashA")->hasOutputBeenOccupied);
    EXPECT_TRUE(Problems().empty());
}

// Which machine a helper with dirty clothes in hand picks.
struct MachinePick {
    // The name becomes the test's name suffix, so it may hold only letters and digits. The counts
    // are the input counts given to WashA and WashB, and reservedA presets WashA's input
    // reservation.
    const char* name;
    int countA, countB;
    bool reservedA;
    const char* expected;  // nullptr: none
};
// GoogleTest finds this by the argument's type and then prints the case name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const MachinePick& c, std::ostream* os) { *os << c.name; }

// StaffTest already brings GoogleTest's Test base, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class HelperMachinePickTest : public StaffTest, public ::testing::WithParamInterface<MachinePick> {};

TEST_P(HelperMachinePickTest, CreatedWithItemsInHandPollsInputFirst) {
    const MachinePick& c = GetParam();
    LoadStaffShop(HelperObject("Bob", {0, 0, 0}, false));
    // The counts are set directly, with no bundles behind them, because the choice between the
    // machines is all that is tested.
    Machine("WashA")->SetNowInputAreaCount(c.countA);
    Machine("WashB")->SetNowInputAreaCount(c.countB);
    Machine("WashA")->hasInputBeenOccupied = c.reservedA;
    Helper* bob = GetInactiveHelper("Bob");
    bob->gameObject()->SetActive(true);
    // The item is given before the first frame runs Start, so the helper already has a full hand
    // when it chooses which poll to begin with.
    GiveItem(bob, ECollectableItemType::DirtyCloth);
    bob->nowHandleType = ECollectableItemType::DirtyCloth;  // targetUnloadProdecerType left undecided

    Step(1, kStep);  // Start: the input poll derives the type and asks
    EXPECT_FALSE(bob->HasBeganPollingOutut) << "items in hand skip the output poll";
    EXPECT_EQ(bob->targetUnloadProdecerType, EProducerType::Washing);
    Step(1, kStep);
    Producer* want = c.expected ? static_cast<Producer*>(Machine(c.expected)) : nullptr;
    EXPECT_EQ(bob->TargetProducer(), want);
    // Checked only when a machine is expected, as the pointer is null in the case where none is
    // taken.
    if (want) EXPECT_TRUE(want->hasInputBeenOccupied);
}

// With inputs 3 and 1 WashB wins, with 5 and 6 WashA does, and 0 against 0 goes to WashA. A
// reserved WashA loses to WashB in spite of its lower count, 0 against 4. With 999999 on both the
// target stays null.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelperMachinePickTest,
    ::testing::Values(MachinePick{"TieGoesToTheEarlier", 0, 0, false, "WashA"},
                      MachinePick{"FewerInputWins", 3, 1, false, "WashB"},
                      MachinePick{"FullnessIsNotConsidered", 5, 6, false, "WashA"},
                      MachinePick{"ReservedIsSkipped", 0, 4, true, "WashB"},
                      MachinePick{"CountOf999999IsNeverTaken", 999999, 999999, false, nullptr}),
    [](const ::testing::TestParamInfo<MachinePick>& i) { return std::string(i.param.name); });

TEST_F(HelperTest, TemplateNeverClaims) {
    LoadStaffShop(HelperObject("Template", {0, 0, 0}, true, R"(, "isOriginHelper": true)"));
    // Work is offered on both sides, a washed bundle and one at the drop-off, so an idle template
    // is not simply short of something to do.
    ASSERT_TRUE(WashInto(Machine("WashA"), 1));
    PutOnDropOff();
    // Three simulated seconds, while an ordinary helper in these tests claims within the first.
    Step(static_cast<int>(3.0f / kStep), kStep);
    Helper* tpl = GetHelper("Template");
    EXPECT_EQ(tpl->TargetProducer(), nullptr);
    EXPECT_FALSE(tpl->HasBeganPollingOutut);
    EXPECT_FALSE(tpl->IsOnLoading());
    EXPECT_FALSE(Machine("WashA")->hasOutputBeenOccupied);
    EXPECT_FALSE(DropOffProducer()->hasOutputBeenOccupied);
}

// Idle beside a machine's output, the collector can load clean clothes by itself; the helper
// carries them on (it used to log an error and stand with them for good).
TEST_F(HelperTest, CleanClothesPickedUpDuringTheOutputPollAreCarriedToThePickUp) {
    LoadStaffShop(HelperObject("Bob", {0, 0, 0}, false));
    Helper* bob = GetInactiveHelper("Bob");
    bob->gameObject()->SetActive(true);
    test_support::LogCapture logs;
    Step(1, kStep);  // polling output, empty hand
    GiveItem(bob, ECollectableItemType::CleanCloth);
    Step(2, kStep);
    EXPECT_FALSE(logs.Contains("助手AI遇到未知错误"));
    EXPECT_EQ(bob->TargetProducer(), PickCounter());
    ASSERT_TRUE(StepUntil([&] { return bob->IsHandEmpty(); }, 20.0f));
    EXPECT_EQ(PickCounter()->NowInputAreaCount(), 1);
}

// The time-out's recovery: a target that can never take the hand is given up.
TEST_F(HelperTest, TimeOutAtATargetThatCannotTakeTheHandPollsAgain) {
    LoadStaffShop(HelperObject("Bob", {2, 0, -3}, false));
    Helper* bob = GetInactiveHelper("Bob");
    bob->gameObject()->SetActive(true);
    GiveItem(bob, ECollectableItemType::DirtyCloth);
    // Wrongly told it holds clean clothes: it walks them to the pick-up counter, which takes only clean ones.
    bob->nowHandleType = ECollectableItemType::CleanCloth;
    test_support::LogCapture logs;
    ASSERT_TRUE(StepUntil([&] { return bob->TargetProducer() == PickCounter(); }, 1.0f));
    ASSERT_TRUE(StepUntil([&] { return bob->TargetProducer() != PickCounter(); }, 30.0f))
        << "stood at the pick-up counter for good";
    EXPECT_TRUE(logs.Contains("<color=red>-Debug- 助手卸货时间超时，进入纠错</color>", LogType::Log));
    // The recovery corrects the handled type to match the item really in hand, which is why the
    // next target is a machine.
    EXPECT_EQ(bob->nowHandleType, ECollectableItemType::DirtyCloth);
    ASSERT_TRUE(StepUntil([&] { return bob->IsHandEmpty(); }, 30.0f)) << "delivered to a machine instead";
    // The bundle may be waiting, in the wash or done by now, so all three places are added up over
    // both machines. While it is being washed the sum is 0 + 0 + 0 + 0 + 1 + 0, as a true
    // comparison counts as 1.
    EXPECT_EQ(Machine("WashA")->NowInputAreaCount() + Machine("WashB")->NowInputAreaCount() +
                  Machine("WashA")->NowOutputAreaCount() + Machine("WashB")->NowOutputAreaCount() +
                  (Machine("WashA")->PassTime() > 0) + (Machine("WashB")->PassTime() > 0),
              1);
}

TEST_F(HelperTest, TimeOutAtAFullMachineKeepsWaiting) {
    LoadStaffShop(HelperObject("Bob", {-6, 0, -3}, false));
    WashingMachine* wash = Machine("WashA");
    Machine("WashB")->hasInputBeenOccupied = true;  // only A is on offer
    // The machine is switched off before the deliveries, or it would start to wash them and make
    // room.
    wash->setEnabled(false);  // it washes nothing: its input stays full
    for (int i = 0; i < 6; ++i) DeliverDirty(wash);
    // A few frames let the six bundles settle in the input area before it is tested for being
    // full.
    Step(4, kStep);
    ASSERT_TRUE(wash->IsInputAreaFull());
    Helper* bob = GetInactiveHelper("Bob");
    bob->gameObject()->SetActive(true);
    GiveItem(bob, ECollectableItemType::DirtyCloth);
    bob->nowHandleType = ECollectableItemType::DirtyCloth;
    test_support::LogCapture logs;
    // Long enough for the walk and the time-out. The same log line as in the test before appears,
    // but here the machine does accept dirty clothes, so target and reservation are kept.
    Step(static_cast<int>(15.0f / kStep), kStep);
    EXPECT_TRUE(logs.Contains("<color=red>-Debug- 助手卸货时间超时，进入纠错</color>", LogType::Log));
    EXPECT_EQ(bob->TargetProducer(), wash) << "a full machine takes the bundle later";
    EXPECT_TRUE(wash->hasInputBeenOccupied);
    EXPECT_FALSE(bob->IsHandEmpty());
}

TEST_F(HelperTest, WalkBlendFollowsTheAgent) {
    Helper* bob = nullptr;
    Animator* anim = nullptr;
    ASSERT_NO_FATAL_FAILURE(BobWalking(bob, anim));
    EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 1.0f);
    ASSERT_TRUE(StepUntil([&] { return bob->Agent()->velocity().magnitude() == 0.0f; }, 20.0f));
    Step(1, kStep);
    EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.0f);
}

// The helper keeps its animation driver once found; a driver replaced
// mid-walk is found again, and the blend follows the walk through it.
TEST_F(HelperTest, WalkBlendFollowsTheAgentThroughANewAnimationDriver) {
    Helper* bob = nullptr;
    Animator* anim = nullptr;
    ASSERT_NO_FATAL_FAILURE(BobWalking(bob, anim));
    ASSERT_FLOAT_EQ(anim->GetFloat("Blend"), 1.0f);

    DestroyImmediate(bob->GetComponent<UniversalAnimator>());
    anim->SetFloat("Blend", 0.0f);
    ASSERT_NE(bob->gameObject()->AddComponent<UniversalAnimator>(), nullptr);
    Step(1, kStep);
    ASSERT_GT(bob->Agent()->velocity().magnitude(), 0.1f) << "still walking";
    EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 1.0f) << "set through the new driver";
}

TEST_F(HelperTest, LoadsWhereItAlreadyStandsWhenWorkAppearsThere) {
    // Idle in the machine's output area: its contact with the area came before any errand.
    LoadStaffShop(HelperObject("Bob", {-2, 0, -6}));
    Helper* bob = GetHelper("Bob");
    Step(8, kStep);
    // Makes sure the contact is already registered while the machine is still empty, which is the
    // situation under test.
    ASSERT_TRUE(bob->Collector()->IsInside(Machine("WashA")->outputArea.get()));
    DeliverDirty(Machine("WashA"));
    ASSERT_TRUE(StepUntil([&] { return bob->TargetProducer() == Machine("WashA"); }, 10.0f));
    // No new entry into the area will occur, so loading has to start from the contact that already
    // exists.
    EXPECT_TRUE(StepUntil([&] { return bob->Collector()->ItemsCountInHand() == 1; }, 3.0f))
        << "stood at the washed bundle with an empty hand";
}

// Clean clothes go to the pick-up counter whose customers want the most
// beyond what its input holds; ties go to the earlier counter.
TEST_F(HelperTest, CleanClothesGoWhereCustomersWaitForThem) {
    struct Case {
        const char* name;
        int wantAtFirst, heldAtFirst, wantAtSecond;
        const char* chosen;
    };
    const Case cases[] = {
        {"nobody waits anywhere", 0, 0, 0, "Pick"},
        {"customers wait at the second only", 0, 0, 3, "Pick2"},
        {"the first holds what its customers want", 2, 2, 1, "Pick2"},
        {"both want as much", 2, 0, 2, "Pick"},
        {"the first wants more", 4, 1, 2, "Pick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        customers_test::PickUpSpec second;
        second.name = "Pick2";
        second.at = {8, 0, -1};
        LoadStaffShop(customers_test::PickUp(second) + "," + HelperObject("Bob", {0, 0, 2}, false));
        NewCounterProducer* first = PickCounter("Pick");
        NewCounterProducer* other = PickCounter("Pick2");
        auto wait = [](NewCounterProducer* at, int want) {
            if (want <= 0) return;
            auto* customer = GameObject::CreateInactive("Waiting")->AddComponent<Customer>();
            customer->clothesCount = want;
            at->CustomersList().push_back(customer);
        };
        wait(first, c.wantAtFirst);
        wait(other, c.wantAtSecond);
        for (int i = 0; i < c.heldAtFirst; ++i) first->InputAreaItemList().push_back(MakeItem(ECollectableItemType::CleanCloth));
        first->SetNowInputAreaCount(c.heldAtFirst);
        Helper* bob = GetInactiveHelper("Bob");
        bob->gameObject()->SetActive(true);
        GiveItem(bob, ECollectableItemType::CleanCloth);
        bob->nowHandleType = ECollectableItemType::CleanCloth;
        bob->Interrupt();  // items in hand: the input poll
        ASSERT_TRUE(StepUntil([&] { return bob->TargetProducer() != nullptr; }, 1.0f));
        EXPECT_EQ(bob->TargetProducer(), PickCounter(c.chosen));
    }
}

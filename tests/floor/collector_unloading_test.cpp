// Unloading at input areas: kinds, full inputs, the batch rhythm and the stack left behind.
#include "collector_fixture.h"

using namespace engine;
using carry_test::FloorTest;

namespace {

// The tests fill the hand through Carry, move into the input area and read the station's records
// frame by frame. Two input counts matter: NowInputAreaCount rises as soon as an item is handed
// over, ExpressionInputCount when its flight has landed.
class CollectorUnloadingTest : public FloorTest {
public:
    // A washing station (takes dirty clothes) of input capacity `capacity`, and a carrier at level 1 (hand of
    // 5).
    void Load(int capacity) {
        // Only the input capacity differs between tests. Level 1 gives a hand of 5, room for a
        // full batch of three and a remainder.
        LoadFloor(R"({"prefab": "test_station", "name": "Station", "overrides": {"CarryStation": {
                        "producerType": 5, "inputKind": 4, "outputKind": 5,
                        "producerDatasList": [{"level": 0, "produceInterval": 1, "goldForUpdate": 10,
                                               "maxInputAreaCount": )" +
                  std::to_string(capacity) + R"(, "maxOutputAreaCount": 10}]}}},
                     {"prefab": "test_carrier", "name": "Carrier", "position": [0, 0, -10],
                      "overrides": {"Collector": {"collectorLevel": 1}}})");
        station = Get<CarryStation>("Station");
        collector = Get<Collector>("Carrier");
        animator = Get<CarryFakeAnimator>("Carrier");
    }
    // The item goes straight into the hand and is returned, so a test can later tell which one was
    // delivered or kept.
    GameObject* Carry(ECollectableItemType kind, float thickness = 0.1f) {
        GameObject* go = CarryStation::MakeItem(kind, thickness, "Carried" + std::to_string(++made_));
        collector->OnCollect(go);
        return go;
    }
    void EnterInput() { MoveTo("Carrier", Pos(-4, 0)); }

    CarryStation* station = nullptr;
    Collector* collector = nullptr;
    CarryFakeAnimator* animator = nullptr;

private:
    int made_ = 0;
};

TEST_F(CollectorUnloadingTest, CleanClothesAtADirtyInputGoNowhereAndTheRoutineEndsAtOnce) {
    Load(10);
    Carry(ECollectableItemType::CleanCloth);
    Carry(ECollectableItemType::CleanCloth);
    EnterInput();
    Step();
    // With no matching item in the hand there is nothing to wait for, so one frame is enough to
    // end the routine.
    EXPECT_FALSE(collector->unloadRoutine.IsRunning());
    EXPECT_EQ(collector->ItemsCountInHand(), 2);
    EXPECT_EQ(station->NowInputAreaCount(), 0);
}

// The input area takes another kind than its station: AcceptInput refuses the
// bundles, and the carrier keeps them (they used to leave the hand, ride on
// unseen and count as delivered).
TEST_F(CollectorUnloadingTest, ARefusedHandOverKeepsTheItemInTheHand) {
    Load(10);
    Step();
    // Changed after InitProperties gave the area the station's kind. The station still asks for
    // dirty clothes, so the collector offers them, and the refusal comes from the area.
    station->inputArea->SetCollectableItemType(ECollectableItemType::CleanCloth);
    GameObject* a = Carry(ECollectableItemType::DirtyCloth);
    GameObject* b = Carry(ECollectableItemType::DirtyCloth);
    test_support::LogCapture logs;
    EnterInput();
    // 40 frames go past the half-second batch pause, so a repeated attempt would show up in the
    // checks.
    Step(40);
    EXPECT_FALSE(collector->unloadRoutine.IsRunning());
    EXPECT_EQ(collector->ItemsCountInHand(), 2);
    ASSERT_EQ(collector->collectedItemList.size(), 2u);
    EXPECT_EQ(collector->collectedItemList[0].get(), a);
    EXPECT_EQ(collector->collectedItemList[1].get(), b);
    EXPECT_EQ(station->NowInputAreaCount(), 0);
    EXPECT_EQ(station->ExpressionInputCount(), 0);
    EXPECT_TRUE(station->InputAreaItemList().empty());
    // One error for each of the two bundles: each is offered once and then left alone.
    EXPECT_EQ(logs.Count(LogType::Error), 2);
    EXPECT_TRUE(logs.Contains("接受的物品与预设的接收区类型不符"));
}

TEST_F(CollectorUnloadingTest, BatchOfThreeOnThreeFramesThenTheHalfSecondPause) {
    Load(10);
    // Five items make one full batch of three and a second one of two.
    for (int i = 0; i < 5; ++i) Carry(ECollectableItemType::DirtyCloth);
    EnterInput();
    std::vector<int> counts;
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        // Read after each frame, so counts[0] is the state at the end of the frame of entry.
        counts.push_back(station->NowInputAreaCount());
    }
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[2], 3);
    // 0.5 s at 60 frames a second, then the frame the routine waits after every pass.
    int fourth = -1;
    // Looks for the first frame with four items; -1 means that none was found, and the assertion
    // then stops before the index is used.
    for (int i = 0; i < static_cast<int>(counts.size()); ++i)
        if (counts[i] == 4) {
            fourth = i;
            break;
        }
    ASSERT_GE(fourth, 0);
    EXPECT_GE(fourth - 2, 30) << "the pause lasts timeInterval";
    // The third item goes at index 2, so the fourth is due between index 32 and 34. The 40
    // recorded frames leave room to read the one after it.
    EXPECT_LE(fourth - 2, 32);
    EXPECT_EQ(counts[fourth + 1], 5) << "the next batch starts without a pause";
}

// A waste basket beside the input takes the top of the stack during the
// unload's pause: those items are gone from the hands and are not put down
// as well (they were, and the hand's count went below zero for good).
TEST_F(CollectorUnloadingTest, ItemsThatLeftTheHandsDuringTheUnloadAreNotPutDownToo) {
    Load(10);
    for (int i = 0; i < 5; ++i) Carry(ECollectableItemType::DirtyCloth);
    EnterInput();
    Step(3);
    ASSERT_EQ(station->NowInputAreaCount(), 3);
    ASSERT_TRUE(collector->unloadRoutine.IsRunning());
    ASSERT_NE(collector->GiveUpTop(), nullptr);
    ASSERT_NE(collector->GiveUpTop(), nullptr);
    Step(60);
    EXPECT_FALSE(collector->unloadRoutine.IsRunning());
    EXPECT_EQ(station->NowInputAreaCount(), 3);
    EXPECT_EQ(collector->ItemsCountInHand(), 0);
    EXPECT_TRUE(collector->collectedItemList.empty());
}

TEST_F(CollectorUnloadingTest, AFullInputWaitsAndResumesWhenTheMachineTakesAnItem) {
    // Room for one item and two in the hand, so the second has to wait for the machine.
    Load(1);
    Carry(ECollectableItemType::DirtyCloth);
    Carry(ECollectableItemType::DirtyCloth);
    EnterInput();
    Step();
    EXPECT_EQ(station->NowInputAreaCount(), 1);
    // A full second outlasts both the flight of 0.1 s and the batch pause of 0.5 s, so a routine
    // that gave up on a full input would have ended by now.
    Step(60);
    EXPECT_TRUE(collector->unloadRoutine.IsRunning()) << "a full input does not end the routine";
    EXPECT_EQ(collector->ItemsCountInHand(), 1);
    EXPECT_EQ(station->ExpressionInputCount(), 1) << "counted once the flight landed";

    // Frees the single place; the waiting routine fills it in the very next frame.
    station->UseInput();
    Step();
    EXPECT_EQ(station->NowInputAreaCount(), 1);
    EXPECT_EQ(collector->ItemsCountInHand(), 0);
    EXPECT_FALSE(animator->carrying);
    // The hand emptied in the frame before; the routine finds nothing left to deliver and ends one
    // frame later.
    Step();
    EXPECT_FALSE(collector->unloadRoutine.IsRunning());
}

// A full input keeps the routine waiting with its items; what leaves the
// hands meanwhile (given up to the waste basket) is not handed over later:
// the count in the hands never goes below what they hold.
TEST_F(CollectorUnloadingTest, AnItemGivenUpWhileTheRoutineWaitsIsNotHandedOverAgain) {
    Load(1);
    Carry(ECollectableItemType::DirtyCloth);
    Carry(ECollectableItemType::DirtyCloth);
    EnterInput();
    Step(3);
    ASSERT_TRUE(collector->unloadRoutine.IsRunning());
    ASSERT_EQ(collector->ItemsCountInHand(), 1);
    GameObject* thrown = collector->GiveUpTop();
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(collector->ItemsCountInHand(), 0);

    station->UseInput();
    Step(30);
    EXPECT_EQ(collector->ItemsCountInHand(), 0);
    EXPECT_EQ(station->NowInputAreaCount(), 0) << "the given-up item never reached the input";
    EXPECT_FALSE(collector->unloadRoutine.IsRunning());
}

TEST_F(CollectorUnloadingTest, WalkingOutOfAFullInputEndsTheRoutine) {
    Load(1);
    Carry(ECollectableItemType::DirtyCloth);
    Carry(ECollectableItemType::DirtyCloth);
    EnterInput();
    Step(3);
    // The carrier leaves before the machine takes an item, so the place freed afterwards finds no
    // routine to fill it, and the second item stays in the hand.
    MoveTo("Carrier", Pos(-4, -10));
    Step();
    EXPECT_FALSE(collector->unloadRoutine.IsRunning());
    station->UseInput();
    Step(3);
    EXPECT_EQ(collector->ItemsCountInHand(), 1);
}

TEST_F(CollectorUnloadingTest, HighestMatchingItemsGoFirstAndTheRestCloseUp) {
    Load(10);
    // The clean bundle lies between the two dirty ones, so the search has to skip it. The
    // different thicknesses make the stack change when an item leaves.
    GameObject* dirtyLow = Carry(ECollectableItemType::DirtyCloth, 0.3f);
    GameObject* clean = Carry(ECollectableItemType::CleanCloth, 0.2f);
    GameObject* dirtyHigh = Carry(ECollectableItemType::DirtyCloth, 0.1f);
    EnterInput();
    Step();
    ASSERT_EQ(station->InputAreaItemList().size(), 1u);
    EXPECT_EQ(station->InputAreaItemList()[0].get(), dirtyHigh);
    // The search runs from the top down: dirtyHigh at index 2 went first, now clean at index 1 is
    // passed over and dirtyLow at index 0 goes.
    Step();
    ASSERT_EQ(station->InputAreaItemList().size(), 2u);
    EXPECT_EQ(station->InputAreaItemList()[1].get(), dirtyLow);
    ASSERT_EQ(collector->CollectedItemList().size(), 1u);
    EXPECT_EQ(collector->CollectedItemList()[0].get(), clean);
    EXPECT_EQ(clean->transform()->parent(), collector->GetSwayBoxes()->ChildList()[0]->transform())
        << "the clean bundle moved down to the bottom slot";
    // One item remains, so the carry pose stays on even though nothing more can be delivered here.
    EXPECT_TRUE(animator->carrying);
    // Half a second lets both flights of 0.1 s land, after which the expression count reaches 2
    // and the positions are final.
    Step(30);
    EXPECT_EQ(station->ExpressionInputCount(), 2);
    EXPECT_LT(Vector3::Distance(dirtyHigh->transform()->position(), station->GetInputAreaPosition()), 1e-4f)
        << "the first item lands on the area's own position";
}

}  // namespace

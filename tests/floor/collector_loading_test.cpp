// Loading at output areas: full hands, helper errands, the top item rule and restarts.
#include "collector_fixture.h"

using namespace engine;
using carry_test::FloorTest;

namespace {

// The tests put items out or fill the hand first, move the carrier into the area next and call
// Step last, so the state at entry is known. The box of the output area spans x 3 to 5 and z -1 to
// 1.
class CollectorLoadingTest : public FloorTest {
public:
    // One station at the origin (output area at x 4) and the carrier far away.
    void LoadOneStation(const std::string& stationOverrides, const std::string& carrierOverrides) {
        // Both arguments are whole JSON objects, placed under the component's name in "overrides".
        // The carrier waits at z -10 so that no loading starts before a test has stocked the
        // station.
        LoadFloor(
            R"({"prefab": "test_station", "name": "Station", "overrides": {"CarryStation": )" +
            stationOverrides +
            R"(}}, {"prefab": "test_carrier", "name": "Carrier", "position": [0, 0, -10], "overrides": {"Collector": )" +
            carrierOverrides + "}}");
        station = Get<CarryStation>("Station");
        collector = Get<Collector>("Carrier");
    }
    // Items go straight to OnCollect without an area. With n at 3, the level 0 capacity, the hand
    // is full before the carrier arrives.
    void FillHand(int n, ECollectableItemType kind) {
        for (int i = 0; i < n; ++i)
            collector->OnCollect(CarryStation::MakeItem(kind, 0.1f, "InHand" + std::to_string(i)));
    }
    // Null until a scene is loaded. LoadOneStation sets both; a test that builds its own scene has
    // to fetch what it needs itself.
    CarryStation* station = nullptr;
    Collector* collector = nullptr;
};

TEST_F(CollectorLoadingTest, PlayerLoadsTopItemsOneAtATimeUntilTheHandIsFull) {
    LoadOneStation(R"({"producerType": 5, "outputKind": 5})", R"({"isPlayer": true})");
    std::vector<GameObject*> made;
    // Four items against a hand of 3, so one has to stay behind.
    for (int i = 0; i < 4; ++i) made.push_back(station->PutOutput(ECollectableItemType::CleanCloth));

    MoveTo("Carrier", Pos(4, 0));
    Step();
    ASSERT_EQ(collector->ItemsCountInHand(), 1) << "the first pick happens in the frame the area is entered";
    EXPECT_EQ(collector->CollectedItemList()[0].get(), made[3]) << "the top of the stack first";
    EXPECT_TRUE(Get<CarryFakeAnimator>("Carrier")->carrying);
    EXPECT_EQ(made[3]->transform()->parent(), collector->GetSwayBoxes()->ChildList()[0]->transform());

    Step(6);  // 0.1 s: still waiting out the 0.2 s pick pause
    EXPECT_EQ(collector->ItemsCountInHand(), 1);
    // 36 frames, or 0.6 s, have now passed since the first pick. With a pause of 0.2 s that leaves
    // time for the second and third, so the hand holds made[3], made[2] and made[1] while made[0]
    // stays.
    Step(30);
    EXPECT_EQ(collector->ItemsCountInHand(), 3);
    EXPECT_EQ(collector->CollectedItemList()[2].get(), made[1]);
    EXPECT_EQ(station->NowOutputAreaCount(), 1);
    EXPECT_EQ(station->OutputAreaItemList().size(), 1u);
    EXPECT_FALSE(collector->loadRoutine().IsRunning())
        << "a full player hand away from a package station ends loading";
}

TEST_F(CollectorLoadingTest, PlayerWithFullHandAtWashingOutputLoadsNothingAndEndsAtOnce) {
    LoadOneStation(R"({"producerType": 5, "outputKind": 5})", R"({"isPlayer": true})");
    // The hand is filled with another kind than the output offers; what ends the loading is the
    // lack of room.
    FillHand(3, ECollectableItemType::DirtyCloth);
    station->PutOutput(ECollectableItemType::CleanCloth);
    MoveTo("Carrier", Pos(4, 0));
    Step();
    EXPECT_FALSE(collector->loadRoutine().IsRunning());
    EXPECT_EQ(collector->ItemsCountInHand(), 3);
    EXPECT_EQ(station->NowOutputAreaCount(), 1);
}

TEST_F(CollectorLoadingTest, HelperWithFullHandStaysInTheRoutineUntilItWalksOut) {
    LoadOneStation(R"({"producerType": 5, "outputKind": 5})", R"({"isPlayer": false})");
    // The helper's errand flag is true by default and its target is this station, so the errand
    // checks pass and the full hand alone keeps it from loading.
    collector->gameObject()->AddComponent<CarryFakeHelper>()->target = station;
    FillHand(3, ECollectableItemType::DirtyCloth);
    station->PutOutput(ECollectableItemType::CleanCloth);
    MoveTo("Carrier", Pos(4, 0));
    // Half a second, well past the pick pause, shows that the routine is waiting and not just
    // about to end.
    Step(30);
    EXPECT_TRUE(collector->loadRoutine().IsRunning());
    EXPECT_EQ(station->NowOutputAreaCount(), 1);
    // Same x, but z -10 is far outside the area. Leaving is what ends the helper's routine, and
    // one frame is enough for it.
    MoveTo("Carrier", Pos(4, -10));
    Step();
    EXPECT_FALSE(collector->loadRoutine().IsRunning());
    EXPECT_EQ(collector->ItemsCountInHand(), 3);
}

TEST_F(CollectorLoadingTest, NonPlayerLoadsOnlyOnAConfirmedErrandAtItsTarget) {
    struct Case {
        const char* what;
        bool withHelper;
        bool onLoading;
        bool targetIsStation;
        const char* line;  // expected info line, or nullptr when it loads
    };
    // In the last row the two flags after withHelper have no effect, as no helper is added. The
    // expected line is the same as for a helper that is not on a loading errand.
    const Case cases[] = {
        {"on its errand at its target", true, true, true, nullptr},
        {"not on a loading errand", true, false, true, "助手当前并非执行装货任务"},
        {"at another producer's output", true, true, false, "非目标机器的输出区"},
        {"a carrier with no errand at all", false, true, true, "助手当前并非执行装货任务"},
    };
    // One station and one carrier per case, 20 units apart.
    std::string objects;
    for (int i = 0; i < 4; ++i) {
        // Output area 0 ends at x 5 and input area 1 begins at x 15, so a carrier moved for one
        // case cannot touch another case's station.
        const std::string x = std::to_string(20 * i);
        objects += std::string(i ? "," : "") + R"({"prefab": "test_station", "name": "Station)" +
                   std::to_string(i) + R"(", "position": [)" + x +
                   R"(, 0, 0], "overrides": {"CarryStation": {"producerType": 5, "outputKind": 5}}},
            {"prefab": "test_carrier", "name": "Carrier)" +
                   std::to_string(i) + R"(", "position": [)" + x +
                   R"(, 0, -10], "overrides": {"Collector": {"isPlayer": false}}})";
    }
    LoadFloor(objects);
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        auto* st = Get<CarryStation>("Station" + n);
        // Every station gets an item, so an empty hand later means a refusal and not an empty
        // area.
        st->PutOutput(ECollectableItemType::CleanCloth);
        if (cases[i].withHelper) {
            // The scene has already started, so the collector's Awake is over. The first case can
            // load only if the errand is looked up after that.
            auto* helper = Get<Collector>("Carrier" + n)->gameObject()->AddComponent<CarryFakeHelper>();
            helper->onLoading = cases[i].onLoading;
            helper->target = cases[i].targetIsStation ? st : nullptr;
        }
    }
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // A capture for each case, because two of them expect the same line.
        test_support::LogCapture logs;
        MoveTo("Carrier" + std::to_string(i), Pos(20.0f * i + 4, 0));
        Step();
        auto* col = Get<Collector>("Carrier" + std::to_string(i));
        if (c.line) {
            // The refusals are plain information and not errors, hence the check of the log type.
            EXPECT_TRUE(logs.Contains(c.line, LogType::Log));
            EXPECT_EQ(col->ItemsCountInHand(), 0);
            EXPECT_FALSE(col->loadRoutine().IsRunning());
        } else {
            EXPECT_EQ(col->ItemsCountInHand(), 1);
        }
    }
}

TEST_F(CollectorLoadingTest, ATakenTopItemMakesTheLoaderWaitInsteadOfTakingTheOneBelow) {
    LoadOneStation(R"({"producerType": 5, "outputKind": 5})", R"({"isPlayer": true})");
    GameObject* below = station->PutOutput(ECollectableItemType::CleanCloth);
    // Put out second, so it is on top, and without its callback, so the station will not notice
    // when it is taken.
    GameObject* top = station->PutOutput(ECollectableItemType::CleanCloth, 0.1f, false);
    // The item now counts as collected while the station still lists it as its top. Taking the one
    // below would pull it out from under the stack.
    top->GetComponent<CollectableItem>()->OnCollected();  // another carrier took it this frame

    MoveTo("Carrier", Pos(4, 0));
    // Nothing is picked for five frames, yet the routine stays alive: a taken top is a reason to
    // wait, not to end.
    Step(5);
    EXPECT_EQ(collector->ItemsCountInHand(), 0);
    EXPECT_TRUE(collector->loadRoutine().IsRunning());

    // The other carrier's bookkeeping catches up: the top leaves the stack.
    station->OutputAreaItemList().pop_back();
    station->ForOutputTakeOut();
    // One frame suffices, so the waiting loader looks again at once instead of sitting out a pick
    // pause.
    Step();
    ASSERT_EQ(collector->ItemsCountInHand(), 1);
    EXPECT_EQ(collector->CollectedItemList()[0].get(), below);
}

TEST_F(CollectorLoadingTest, EnteringASecondOutputAreaRestartsLoadingThere) {
    // The second station is shifted by z 2.2, so its output area spans z 1.2 to 3.2 and the first
    // one's z -1 to 1. The sensor reaches 0.5 each way: at z 0 it touches the first area only, at
    // z 0.8 it covers 0.3 to 1.3 and touches both.
    LoadFloor(
        R"({"prefab": "test_station", "name": "First", "overrides": {"CarryStation": {"producerType": 5, "outputKind": 5}}},
                 {"prefab": "test_station", "name": "Second", "position": [0, 0, 2.2],
                  "overrides": {"CarryStation": {"producerType": 5, "outputKind": 5}}},
                 {"prefab": "test_carrier", "name": "Carrier", "position": [4, 0, -10]})");
    auto* first = Get<CarryStation>("First");
    auto* second = Get<CarryStation>("Second");
    collector = Get<Collector>("Carrier");
    for (int i = 0; i < 3; ++i) {
        first->PutOutput(ECollectableItemType::CleanCloth);
        second->PutOutput(ECollectableItemType::CleanCloth);
    }
    MoveTo("Carrier", Pos(4, 0));
    Step();
    ASSERT_EQ(collector->ItemsCountInHand(), 1);

    test_support::LogCapture logs;
    MoveTo("Carrier", Pos(4, 0.8f));  // now inside both areas
    Step();
    EXPECT_TRUE(logs.Contains("<color=magenta>-Debug- 已有协程</color>", LogType::Log));
    // One frame after the first pick, so the restarted routine picks immediately and does not wait
    // for the rest of the old 0.2 s pause.
    EXPECT_EQ(collector->ItemsCountInHand(), 2);
    // 20 frames are a third of a second, enough for one more pause and pick. The first station
    // keeps 3 - 1 = 2 items and the second 3 - 2 = 1.
    Step(20);
    EXPECT_EQ(collector->ItemsCountInHand(), 3);
    EXPECT_EQ(first->NowOutputAreaCount(), 2) << "only the first pick came from the first area";
    EXPECT_EQ(second->NowOutputAreaCount(), 1);
}

TEST_F(CollectorLoadingTest, PlayerAtAPackageStationConvertsCarriedPartsAndLoadsOn) {
    LoadOneStation(R"({"producerType": 2, "inputKind": 1, "outputKind": 2})",
                   R"({"isPlayer": true, "convertToBoxData": {"isUse": true, "convertCount": 2}})");
    // The hand is full at 3, which at the washing output ends loading at once. Here the conversion
    // comes first: 3 - 2 leaves 1, and the box makes it 2.
    FillHand(3, ECollectableItemType::Parts);
    station->PutOutput(ECollectableItemType::Boxes);
    MoveTo("Carrier", Pos(4, 0));
    Step();
    EXPECT_EQ(collector->ItemsCountInHand(), 2) << "two parts removed, then one box picked";
    EXPECT_EQ(station->NowOutputAreaCount(), 0);
    // The area is empty now, so a further frame leaves the list at the same two items.
    Step();
    EXPECT_EQ(collector->CollectedItemList().size(), 2u);
}

TEST_F(CollectorLoadingTest, ConversionNeedsItSwitchedOnAndOnlyPartsInHand) {
    struct Case {
        const char* what;
        bool isUse;
        ECollectableItemType second;
        int handAfter;
    };
    // Only the first case converts: 3 - 2 = 1. The box sits in the middle of the hand, where a
    // look at just the top or bottom item would miss it.
    const Case cases[] = {
        {"all parts", true, ECollectableItemType::Parts, 1},
        {"conversion off", false, ECollectableItemType::Parts, 3},
        {"a box among the parts", true, ECollectableItemType::Boxes, 3},
    };
    // No station is needed, since Convert2Box is called directly and no area takes part.
    LoadFloor(
        R"({"prefab": "test_carrier", "name": "Carrier0"}, {"prefab": "test_carrier", "name": "Carrier1"},
                 {"prefab": "test_carrier", "name": "Carrier2"})");
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        auto* col = Get<Collector>("Carrier" + std::to_string(i));
        col->convertToBoxData = ConvertToBoxData{c.isUse, 2};
        col->OnCollect(CarryStation::MakeItem(ECollectableItemType::Parts, 0.1f, "a"));
        col->OnCollect(CarryStation::MakeItem(c.second, 0.1f, "b"));
        col->OnCollect(CarryStation::MakeItem(ECollectableItemType::Parts, 0.1f, "c"));
        col->Convert2Box();
        EXPECT_EQ(col->ItemsCountInHand(), c.handAfter);
        // The count and the list are kept apart, so both must show the conversion.
        EXPECT_EQ(static_cast<int>(col->CollectedItemList().size()), c.handAfter);
    }
}

}  // namespace

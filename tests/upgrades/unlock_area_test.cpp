// Unlock zones: paying by standing in the zone (UpgradeArea) and what the
// paid zone unlocks (UnlockArea), on the shipped unlock-zone prefab with the
// shipped player character walking in and out.
#include "platform/tween/tween_animation.h"
#include "platform/ui/text_mesh.h"
#include "upgrades/unlock_area.h"
#include "upgrades/upgrade_area.h"
#include "upgrades_fixture.h"

using namespace engine;
using namespace upgrades_test;

namespace {

// The exact text the tests look for in the debug log after the player leaves the zone; whether it
// is there, and how often, tells if a rewind ran.
const char* kRewindLine = "<color=green>-Debug-倒带</color>";

// The numbers LoadZone writes into the level. Each test names just the fields it cares about, so
// changing a default changes every test that leaves that field out; with money at 0 by default, no
// payment can begin.
struct ZoneSetup {
    int price = 100;
    // The most the zone takes in one frame; a step shrinks to the money held or to the rest of the
    // price when either is smaller.
    int step = 5;
    int money = 0;
    bool notPushPlayerOut = false;
};

class UnlockAreaTest : public UpgradesTest {
protected:
    // A level opened by itself (local money): the player at (0, 0, -6), the
    // zone at the origin (3 x 3, so its -z edge is at z = -1.5) unlocking
    // "Prize", showing "Extra" and "Both", hiding "OldWall" and "Both".
    void LoadZone(const ZoneSetup& z) {
        // The single step lets the level's objects start, so the price label and the rest to pay
        // are ready when a test reads them.
        LoadZoneUnstarted(z);
        Step(1, kDt);
    }
    // The same, its objects awake but not started (where a saved shop is rebuilt).
    void LoadZoneUnstarted(const ZoneSetup& z) {
        // The setup's numbers are spliced between raw string pieces, so the pieces together must
        // stay valid JSON. "#both" stands in both showObjs and hideObjs on purpose: its final
        // state reveals which list is applied last.
        LoadLevel(R"({"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "ProducerManager"}]},
            {"name": "Gold", "components": [{"type": "GoldManager", "nowMoney": )" + std::to_string(z.money) + R"(}]},
            {"name": "Ground", "tag": "Floor", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
            {"prefab": "carrier", "name": "Player", "position": [0, 0, -6]},
            {"name": "Prize", "id": "prize", "active": false},
            {"name": "Extra", "id": "extra", "active": false},
            {"name": "Both", "id": "both", "active": false},
            {"name": "OldWall", "id": "oldWall"},
            {"prefab": "unlock_zone", "name": "Zone", "position": [0, 0, 0], "overrides": {
               "Area:UpgradeArea": {"minusMoneyPerFrame": )" + std::to_string(z.step) + R"(, "notPushPlayerOut": )" +
                  (z.notPushPlayerOut ? "true" : "false") + R"(},
               "Area:UnlockArea": {"goldForUnlock": )" + std::to_string(z.price) + R"(, "forUnlockObj": "#prize",
                  "showObjs": ["#extra", "#both"], "hideObjs": ["#oldWall", "#both"]}}})");
        // Looked up again on every load, because some tests load the level more than once and the
        // earlier pointers belong to the level that was replaced.
        area = Get<UpgradeArea>("Zone/Area");
        unlock = Get<UnlockArea>("Zone/Area");
        player = GameObject::Find("Player");
    }
    // The player teleported to (x, 0, z); the trigger contacts of that frame run.
    void PlayerTo(float x, float z) {
        // The step is part of the move: the first payment already happens in it, so a test
        // counting frames must count the entry as frame one.
        player->transform()->setPosition({x, 0, z});
        Step(1, kDt);
    }
    // The zone's centre to enter; to leave, the player's starting point, 4.5 units beyond the -z
    // edge.
    void Enter() { PlayerTo(0, 0); }
    void Leave() { PlayerTo(0, -6); }
    std::string Label() const { return area->PriceText()->text; }
    // Find passes over inactive objects and "Prize" is loaded inactive, so a result means the zone
    // has shown it. The checks for a null "OldWall" or "Both" rely on the same rule.
    bool Unlocked() const { return GameObject::Find("Prize") != nullptr; }
    bool Animating() const { return area->areaAnimation->IsPlaying(); }

    UpgradeArea* area = nullptr;
    UnlockArea* unlock = nullptr;
    GameObject* player = nullptr;
};

TEST_F(UnlockAreaTest, AFreshZoneShowsItsFullPrice) {
    LoadZone({.price = 250});
    EXPECT_EQ(unlock->RestGoldForUnlock, 250);
    EXPECT_EQ(unlock->GoldForUnlock(), 250);
    EXPECT_EQ(Label(), "250");
    EXPECT_FALSE(Unlocked());
}

TEST_F(UnlockAreaTest, PlayAnimationPlaysFromTheStartOnlyTheFirstTime) {
    LoadZone({});
    TweenAnimation* fill = area->areaAnimation.get();
    ASSERT_NE(fill, nullptr);
    const Vector3 start = fill->transform()->localScale();
    area->PlayAnimation();
    EXPECT_TRUE(area->HasStartedAnimation);
    EXPECT_TRUE(fill->IsPlaying());
    Step(30, kDt);
    // Paused part way on purpose: a second call that resumed the fill would show in IsPlaying, and
    // one that restarted it would put the scale back.
    fill->Pause();
    const Vector3 grown = fill->transform()->localScale();
    EXPECT_GT(grown.x, start.x);
    area->PlayAnimation();
    EXPECT_FALSE(fill->IsPlaying()) << "a second call does nothing";
    EXPECT_EQ(fill->transform()->localScale().x, grown.x);
}

TEST_F(UnlockAreaTest, EnteringWithoutMoneyStartsNothingAndLaterMoneyWaitsForTheNextEntry) {
    test_support::LogCapture logs;
    LoadZone({.price = 100, .step = 5, .money = 0});
    // Money is looked at on entry. With none held no drain begins, and the 50 that arrives later
    // stays untouched until the player leaves and comes back.
    Enter();
    Step(5, kDt);
    EXPECT_FALSE(Animating());
    EXPECT_EQ(Label(), "100");
    EXPECT_EQ(unlock->RestGoldForUnlock, 100);

    SetMoney(50);  // arrives while the player stands inside
    Step(5, kDt);
    EXPECT_EQ(Money(), 50);
    EXPECT_EQ(unlock->RestGoldForUnlock, 100);

    Leave();
    EXPECT_FALSE(HasLine(DebugLines(logs), kRewindLine)) << "no drain was ever started";
    Enter();
    EXPECT_EQ(Money(), 45) << "the first step runs in the entry frame";
    EXPECT_TRUE(Animating());
}

TEST_F(UnlockAreaTest, MoneyRunningOutEndsTheDrainUntilThePlayerEntersAgain) {
    test_support::LogCapture logs;
    LoadZone({.price = 100, .step = 5, .money = 12});
    Enter();  // 12 -> 7
    EXPECT_EQ(Money(), 7);
    EXPECT_EQ(Label(), "95");
    Step(1, kDt);  // 7 -> 2
    Step(1, kDt);  // the last 2
    EXPECT_EQ(Money(), 0);
    // Steps of 5, 5 and 2 took all 12, so 100 - 12 = 88 is left; the last step took the 2 that
    // remained instead of waiting for a full 5.
    EXPECT_EQ(unlock->RestGoldForUnlock, 88);
    EXPECT_EQ(Label(), "88");
    Step(1, kDt);  // no money: rewound and ended
    EXPECT_FALSE(Animating());
    EXPECT_FALSE(area->minusMoneyRoutine.IsRunning());

    SetMoney(40);
    Step(10, kDt);
    EXPECT_EQ(Money(), 40) << "standing on does not resume the drain";
    EXPECT_EQ(unlock->RestGoldForUnlock, 88);

    Leave();
    // One line in total, although the drain had already ended by itself before the player left.
    EXPECT_EQ(CountLine(DebugLines(logs), kRewindLine), 1);
    Enter();
    Step(2, kDt);
    // The entry frame and the two steps after it pay 3 x 5 = 15: the money goes from 40 to 25 and
    // the rest from 88 to 73.
    EXPECT_EQ(Money(), 25) << "resumed from what was left: three steps of 5";
    EXPECT_EQ(unlock->RestGoldForUnlock, 73);
    Leave();
    EXPECT_EQ(CountLine(DebugLines(logs), kRewindLine), 2) << "every exit after a drain rewinds";
    EXPECT_FALSE(Animating());
    Step(5, kDt);
    EXPECT_EQ(Money(), 25) << "leaving stops the payment; what was paid stays paid";
    EXPECT_EQ(unlock->RestGoldForUnlock, 73);
}

struct FinalStepCase {
    const char* name;
    ZoneSetup zone;
    int framesToFinish;  // including the entry frame
    int moneyLeft;
};

// UnlockAreaTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class FinalStepTest : public UnlockAreaTest, public ::testing::WithParamInterface<FinalStepCase> {};

TEST_P(FinalStepTest, TheLastStepTakesExactlyWhatIsLeft) {
    const FinalStepCase& c = GetParam();
    LoadZone(c.zone);
    Enter();
    // Starts at 1 because Enter has spent the first frame. Checking before each step that the zone
    // is still locked catches one that finishes early, and the checks after the loop catch one
    // that finishes late.
    for (int frame = 1; frame < c.framesToFinish; ++frame) {
        EXPECT_FALSE(Unlocked()) << "frame " << frame;
        Step(1, kDt);
    }
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(Money(), c.moneyLeft);
    EXPECT_EQ(unlock->RestGoldForUnlock, 0);
    EXPECT_EQ(Label(), "0");
}

// For a price of 12 the steps are 5, 5 and 2, so three frames leave 88 of 100. With exactly 10
// money the zone must unlock in the frame of the last payment, since a further frame would find no
// money. The lambda's names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Prices, FinalStepTest,
    ::testing::Values(FinalStepCase{"StepLargerThanTheRest", {.price = 12, .step = 5, .money = 100}, 3, 88},
                      FinalStepCase{"MoneyBelowOneStepButAboveThePrice", {.price = 3, .step = 5, .money = 4}, 1, 1},
                      FinalStepCase{"ExactlyTheMoneyNeeded", {.price = 10, .step = 5, .money = 10}, 2, 0},
                      FinalStepCase{"PriceZeroCompletesOnEntryWithoutTakingMoney", {.price = 0, .step = 5, .money = 1},
                                    1, 1}),
    [](const ::testing::TestParamInfo<FinalStepCase>& info) { return std::string(info.param.name); });

// Entry asks for some money before it looks at the price, so even a free zone stays locked for a
// player with none.
TEST_F(UnlockAreaTest, PriceZeroNeedsAtLeastOneMoney) {
    LoadZone({.price = 0, .step = 5, .money = 0});
    Enter();
    Step(3, kDt);
    EXPECT_FALSE(Unlocked());
}

TEST_F(UnlockAreaTest, UnlockShowsThenHidesThenHidesItselfThenSparkles) {
    LoadZone({.price = 10, .step = 10, .money = 10});
    // Reached through the parent's transform, because the inactive burst is out of reach of
    // GameObject::Find.
    GameObject* burst = GameObject::Find("Zone")->transform()->Find("Burst")->gameObject();
    EXPECT_FALSE(burst->activeSelf());
    Enter();
    EXPECT_TRUE(Unlocked());
    EXPECT_NE(GameObject::Find("Extra"), nullptr);
    EXPECT_EQ(GameObject::Find("OldWall"), nullptr);
    EXPECT_EQ(GameObject::Find("Both"), nullptr) << "hiding comes after showing";
    EXPECT_FALSE(area->gameObject()->activeSelf()) << "the paid zone disappears";
    EXPECT_TRUE(burst->activeInHierarchy()) << "the effect lives outside the zone, so it is seen";
}

TEST_F(UnlockAreaTest, CompletionPushesThePlayerToTheZonesNearEdgeUnlessTold) {
    for (bool stay : {false, true}) {
        SCOPED_TRACE(stay ? "notPushPlayerOut" : "pushed");
        LoadZone({.price = 5, .step = 5, .money = 5, .notPushPlayerOut = stay});
        // Price and step are both 5, so this one move also completes the zone. The player stands
        // nearer the +z edge at 1.5, yet is put at z = -1.5 with x unchanged.
        PlayerTo(0.7f, 1.0f);  // inside, on the +z half
        ASSERT_TRUE(Unlocked());
        Vector3 p = player->transform()->position();
        EXPECT_FLOAT_EQ(p.x, 0.7f);
        EXPECT_FLOAT_EQ(p.z, stay ? 1.0f : -1.5f);
    }
}

TEST_F(UnlockAreaTest, AZoneWithoutAStepReportsItAndTakesNothing) {
    // Set up before loading, since the message is expected by the time LoadZone returns.
    test_support::LogCapture logs;
    LoadZone({.price = 50, .step = 0, .money = 30});
    EXPECT_TRUE(logs.Contains("Zone升级区每帧减钱<=0，请检查数据设置"));
    Enter();
    Step(5, kDt);
    EXPECT_EQ(Money(), 30);
    EXPECT_EQ(unlock->RestGoldForUnlock, 50);
    EXPECT_FALSE(Unlocked());
}

TEST_F(UnlockAreaTest, ReloadingTheLevelStartsEveryZoneLockedAtItsFullPrice) {
    LoadZone({.price = 100, .step = 5, .money = 30});
    Enter();
    Step(10, kDt);
    // Eleven frames of 5 would come to 55, but the 30 held runs out after six, leaving 100 - 30 =
    // 70.
    ASSERT_EQ(unlock->RestGoldForUnlock, 70);
    LoadZone({.price = 100, .step = 5, .money = 0});
    EXPECT_EQ(unlock->RestGoldForUnlock, 100);
    EXPECT_EQ(Label(), "100");
}

// A saved shop is rebuilt after the level's objects wake and before they
// start: a bought zone unlocks without its sparkle; a partly paid one asks
// for the rest, what was paid held within its price.
TEST_F(UnlockAreaTest, ASavedShopRebuildsAZoneBoughtWithoutItsSparkleOrPartlyPaid) {
    LoadZoneUnstarted({.price = 100});
    // Called before the first step, while the zone has not started; the start that follows must
    // keep the bought state and not put the full price back.
    unlock->RestoreBought();
    Step(1, kDt);
    EXPECT_TRUE(Unlocked());
    EXPECT_NE(GameObject::Find("Extra"), nullptr);
    EXPECT_EQ(GameObject::Find("OldWall"), nullptr);
    EXPECT_EQ(GameObject::Find("Both"), nullptr);
    EXPECT_FALSE(area->gameObject()->activeSelf());
    EXPECT_EQ(unlock->RestGoldForUnlock, 0);
    EXPECT_FALSE(GameObject::Find("Zone")->transform()->Find("Burst")->gameObject()->activeSelf())
        << "a zone bought in an earlier run does not sparkle again";

    struct Case {
        int paid, rest;
    };
    // The amount paid is held between 0 and the price: -5 counts as 0 and leaves 100, while 250
    // counts as 100 and leaves 0.
    for (const Case c : {Case{30, 70}, Case{0, 100}, Case{-5, 100}, Case{250, 0}}) {
        SCOPED_TRACE("paid " + std::to_string(c.paid));
        LoadZoneUnstarted({.price = 100, .step = 5, .money = 40});
        unlock->RestorePaid(c.paid);
        Step(1, kDt);
        EXPECT_EQ(unlock->RestGoldForUnlock, c.rest);
        EXPECT_EQ(Label(), std::to_string(c.rest));
        // Holds even for a rest of 0: restoring a payment never unlocks by itself, the player
        // still has to enter.
        EXPECT_FALSE(Unlocked());
    }
    // What is left is paid as usual.
    Enter();
    EXPECT_TRUE(Unlocked()) << "a zone paid in full before needs only one money";
    // The zone left by the loop's last case has a rest of 0, so the completing step takes nothing
    // from the 40.
    EXPECT_EQ(Money(), 40);
}

// A zone not yet in sight (its object inactive, so it has not woken) keeps
// what was paid when a purchase reveals it later.
TEST_F(UnlockAreaTest, AZoneNotYetInSightKeepsWhatWasPaidWhenItWakes) {
    LoadLevel(R"({"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "ProducerManager"}]},
        {"name": "Gold", "components": [{"type": "GoldManager", "nowMoney": 0}]},
        {"prefab": "unlock_zone", "name": "Zone", "active": false, "overrides": {
           "Area:UpgradeArea": {"minusMoneyPerFrame": 5}, "Area:UnlockArea": {"goldForUnlock": 300}}})");
    // The true includes inactive objects, which the hidden zone needs. The component sits on the
    // "Area" child, hence the step up to the parent, the object that gets switched on.
    GameObject* zone = FindObjectOfType<UnlockArea>(true)->transform()->parent()->gameObject();
    unlock = zone->transform()->Find("Area")->gameObject()->GetComponent<UnlockArea>();
    unlock->RestorePaid(120);
    Step(2, kDt);
    // Waking and starting happen only now, after the payment was restored, and must not reset the
    // rest to 300: 300 - 120 = 180.
    zone->SetActive(true);
    Step(1, kDt);
    EXPECT_EQ(unlock->RestGoldForUnlock, 180);
    // Read through the zone's own link because this test does not use LoadZone, so the fixture's
    // area is still null.
    EXPECT_EQ(unlock->upgradeArea->PriceText()->text, "180");
}

}  // namespace

// The carried stack's slots, spacing and swing.
#include <cmath>

#include "collector_fixture.h"
#include "floor/player.h"

using namespace engine;
using carry_test::FloorTest;

namespace {

// The target is amplitude * height ^ exponent * both flags * speed. Slot 3 gives 0.1 * 9 = 0.9 and
// slot 2 on the backward leg 0.1 * 4 * -1 = -0.4. With exponent 0 the power is 1, so height no
// longer matters.
TEST(SwayTarget, GrowsWithHeightToTheExponentAndFollowsTheLegFlags) {
    struct Case {
        float amplitude, exponent;
        int height, numFlag, posNegFlag;
        float speed, expected;
    };
    const Case cases[] = {
        {0.1f, 2.0f, 3, 1, 1, 1.0f, 0.9f},    // slot 3 with exponent 2
        {0.1f, 2.0f, 1, 1, 1, 1.0f, 0.1f},    // slot 1 swings the amplitude itself
        {0.1f, 2.0f, 2, -1, 1, 1.0f, -0.4f},  // backward leg
        {0.1f, 2.0f, 3, 1, 0, 1.0f, 0.0f},    // back-to-the-middle leg
        {0.1f, 2.0f, 3, 1, 1, 0.5f, 0.45f},   // half walking speed
        {0.2f, 0.0f, 4, 1, 1, 1.0f, 0.2f},    // exponent 0: every slot alike
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_NEAR(
            SwayBoxes::SwingTarget(c.amplitude, c.exponent, c.height, c.numFlag, c.posNegFlag, c.speed),
            c.expected, 1e-6f);
    }
}

class SwayBoxesTest : public FloorTest {
public:
    // A carrier whose last row holds `slots` items, swinging from the first frame.
    void LoadCarrier(int slots, const std::string& swayOverrides = R"({"isUse": true})") {
        LoadFloor(R"({"prefab": "test_carrier", "name": "Carrier", "overrides": {
            "Collector": {"collectorDataList": [{"level": 0, "maxCollectCount": )" +
                  std::to_string(slots) + R"(, "goldForUpdate": 0}]},
            "SwayBoxes": )" +
                  swayOverrides + "}}");
        // Both pointers refer to objects of the floor just loaded, so this has to run before SlotZ
        // is used.
        collector = Get<Collector>("Carrier");
        sway = collector->GetSwayBoxes();
    }
    // The swing moves a slot along its local z, so this value is the current deflection, with 0 as
    // the middle.
    float SlotZ(int i) const {
        return sway->ChildList()[static_cast<size_t>(i)]->transform()->localPosition().z;
    }
    Collector* collector = nullptr;
    SwayBoxes* sway = nullptr;
};

// Slot i sits i * 1.0 above the stack root while no items are carried, the spacing that holds
// until real item thicknesses replace it.
TEST_F(SwayBoxesTest, SlotsForTheLargestHandAreSpacedByBoxesIntervalUnderTheStackRoot) {
    LoadCarrier(4);
    ASSERT_EQ(sway->MaxCollectedItem(), 4);
    ASSERT_EQ(sway->ChildList().size(), 4u);
    const Vector3 root = collector->CollectedItemParent()->transform()->position();
    for (int i = 0; i < 4; ++i) {
        Transform* slot = sway->ChildList()[static_cast<size_t>(i)]->transform();
        EXPECT_EQ(slot->parent(), collector->CollectedItemParent()->transform());
        EXPECT_NEAR(slot->position().y, root.y + i * 1.0f, 1e-5f) << i;
    }
}

// With amplitude 0.1 and exponent 2 the peaks are 0.1, 0.4 and 0.9 for slots 1 to 3. Slot 0 has
// height 0, so its target is exactly 0 and can be compared without a tolerance.
TEST_F(SwayBoxesTest, SlotThreeSwingsToNineTenthsWhileSlotOneSwingsATenthAndSlotZeroStays) {
    LoadCarrier(4);
    // The readings fall on the ends of legs, after 29, 60 and 91 steps: forward peak, middle,
    // backward peak. A different count would catch a slot on its way.
    Step(29);  // the first 0.5 s leg, begun in the load's frame, ends
    EXPECT_NEAR(SlotZ(3), 0.9f, 1e-4f);
    EXPECT_NEAR(SlotZ(2), 0.4f, 1e-4f);
    EXPECT_NEAR(SlotZ(1), 0.1f, 1e-4f);
    EXPECT_EQ(SlotZ(0), 0.0f);
    Step(31);  // back to the middle: each leg lasts swayTime plus one frame
    EXPECT_NEAR(SlotZ(3), 0.0f, 1e-4f);
    Step(31);  // then backward
    EXPECT_NEAR(SlotZ(3), -0.9f, 1e-4f);
    EXPECT_EQ(SlotZ(0), 0.0f);
}

TEST_F(SwayBoxesTest, WithoutIsUseTheStackIsStillUntilTheFirstRearrangement) {
    LoadCarrier(4, R"({"isUse": false})");
    Step(31);
    EXPECT_EQ(SlotZ(3), 0.0f);
    EXPECT_FALSE(sway->SwingRunning());
    // Collecting an item rearranges the stack, and that starts the swing even though isUse is off.
    collector->OnCollect(CarryStation::MakeItem(ECollectableItemType::DirtyCloth, 0.1f, "a"));
    EXPECT_TRUE(sway->SwingRunning());
    // One step more than after a load, because this leg starts between frames instead of within
    // the loading frame.
    Step(30);
    EXPECT_NEAR(SlotZ(3), 0.9f, 1e-4f);
}

TEST_F(SwayBoxesTest, ItemsOfDifferentThicknessAreSpacedByTheirOwnThickness) {
    LoadCarrier(4);
    GameObject* a = CarryStation::MakeItem(ECollectableItemType::DirtyCloth, 0.2f, "a");
    GameObject* b = CarryStation::MakeItem(ECollectableItemType::DirtyCloth, 0.5f, "b");
    GameObject* c = CarryStation::MakeItem(ECollectableItemType::DirtyCloth, 0.3f, "c");
    collector->OnCollect(a);
    collector->OnCollect(b);
    collector->OnCollect(c);
    auto y = [&](int i) { return sway->ChildList()[static_cast<size_t>(i)]->transform()->localPosition().y; };
    // The gap above a slot is the thickness of the item lying in it: 0.2 over the first and 0.5
    // over the second. The gaps are already right before a frame has passed, while the items
    // themselves still have to travel.
    EXPECT_NEAR(y(1) - y(0), 0.2f, 1e-5f) << "not boxesInterval (1)";
    EXPECT_NEAR(y(2) - y(1), 0.5f, 1e-5f);
    EXPECT_EQ(a->transform()->parent(), sway->ChildList()[0]->transform());
    EXPECT_EQ(c->transform()->parent(), sway->ChildList()[2]->transform());
    Step(20);  // the picks land in their slots at the local offset (0 here), turned about y
    EXPECT_NEAR(c->transform()->localPosition().magnitude(), 0.0f, 1e-4f);
    // DeltaAngle takes the shorter way round, so the half turn is recognised whether the angle is
    // stored as 180 or -180.
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(c->transform()->localEulerAngles().y, 180.0f)), 0.0f, 0.01f);
}

// A lone slot has height 0, so its target is 0.1 * 0 = 0 and it must still be in the middle after
// a full leg.
TEST_F(SwayBoxesTest, ACarrierWithAOneItemHandHasOneSlotAndNoSwing) {
    LoadCarrier(1);
    ASSERT_EQ(sway->ChildList().size(), 1u);
    Step(31);
    EXPECT_EQ(SlotZ(0), 0.0f);
}

TEST_F(SwayBoxesTest, ThePlayersSwingFollowsItsWalkingSpeed) {
    // The registry's player: the test carrier with a mover and the Player bundle.
    std::string prefab = carry_test::kCarrierPrefab;
    const std::string anim = R"({"type": "CarryFakeAnimator"})";
    // The two extra components are spliced in after the first match of the animator entry. If the
    // prefab text no longer contained it, find would return npos and replace would throw. The new
    // prefab must be written before the floor that names it is loaded.
    prefab.replace(prefab.find(anim), anim.size(),
                   anim + R"(, {"type": "CarryFakeMover"}, {"type": "Player"})");
    WriteResource("prefabs/test_player.json", prefab);
    LoadFloor(R"({"prefab": "test_player", "name": "Hero", "overrides": {
        "Collector": {"collectorDataList": [{"level": 0, "maxCollectCount": 4, "goldForUpdate": 0}]},
        "SwayBoxes": {"isUse": true, "isFollowSpeed": true}}})");
    collector = Get<Collector>("Hero");
    sway = collector->GetSwayBoxes();
    auto* mover = Get<CarryFakeMover>("Hero");
    ASSERT_TRUE(sway->IsPlayer());

    Step(31);
    EXPECT_EQ(SlotZ(3), 0.0f) << "standing still holds a motionless stack";

    // With isFollowSpeed the target is scaled by the walking speed, which is why slot 3 stayed at
    // 0 so far. By now the cycle has passed its forward leg, so without the restart below the next
    // 30 frames would not end on the forward peak.
    mover->speed = 1.0f;
    sway->RearrangeBoxes(0);  // restarts at the forward leg
    Step(30);
    EXPECT_NEAR(SlotZ(3), 0.9f, 1e-4f) << "full speed, full amplitude";
}

}  // namespace

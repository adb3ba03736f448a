// The waste basket: it empties a carrier that stands in it, top item first,
// one per interval, and stops the moment the carrier walks out; walking
// across it takes nothing.
#include "collector_fixture.h"
#include "customers/waste_basket.h"

using namespace engine;
using carry_test::FloorTest;

namespace {

// Puts a carrier with items in its hands and a basket in one scene. Tests move the carrier in and
// out of the basket's trigger and count what it still holds.
class WasteBasketTest : public FloorTest {
public:
    // The carrier starts well outside the trigger. A hold of 0 makes the basket take the first
    // item at once. Call this before Carry, which uses the collector found here.
    void Load(float hold = 0) {
        LoadFloor(R"({"name": "Basket", "position": [6, 0, 0], "components": [
                        {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [1.5, 1, 1.5]},
                        {"type": "WasteBasket", "discardInterval": 0.5, "holdSeconds": )" + std::to_string(hold) + R"(,
                         "throwMotionData": {"useJump": true, "jumpPower": 0.5, "jumpTime": 0.25, "ease": "Linear"}}]},
                     {"prefab": "test_carrier", "name": "Carrier", "position": [0, 0, -10],
                      "overrides": {"Collector": {"collectorLevel": 1}}})");
        basket = Get<WasteBasket>("Basket");
        collector = Get<Collector>("Carrier");
    }
    GameObject* Carry(ECollectableItemType kind) {
        GameObject* go = CarryStation::MakeItem(kind, 0.1f, "Carried" + std::to_string(++made_));
        collector->OnCollect(go);
        return go;
    }
    // An object queued for destruction already counts as gone, even while its reference still
    // resolves.
    static bool Alive(const Ref<GameObject>& r) { return r && !r->destroyQueued(); }

    WasteBasket* basket = nullptr;
    Collector* collector = nullptr;

private:
    int made_ = 0;
};

}  // namespace

TEST_F(WasteBasketTest, TakesAnyKindTopFirstOnePerIntervalAndDestroysIt) {
    Load();
    Ref<GameObject> bottom = Carry(ECollectableItemType::DirtyCloth);
    Ref<GameObject> top = Carry(ECollectableItemType::CleanCloth);
    MoveTo("Carrier", Pos(6, 0));
    Step();
    EXPECT_EQ(collector->ItemsCountInHand(), 1) << "the first one goes at once";
    EXPECT_EQ(collector->CollectedItemList().size(), 1u);
    EXPECT_EQ(collector->CollectedItemList()[0].get(), bottom.get());
    // The throw takes 0.25 seconds, about 15 frames, and the next item is due after 30. At 20
    // frames the top one is gone and the bottom one untouched.
    Step(20);  // the throw lands
    EXPECT_FALSE(Alive(top));
    EXPECT_TRUE(Alive(bottom));
    Step(20);
    EXPECT_EQ(collector->ItemsCountInHand(), 0);
    Step(20);
    EXPECT_FALSE(Alive(bottom));
    EXPECT_EQ(basket->DiscardedCount(), 2);
}

TEST_F(WasteBasketTest, WalkingOutStopsItAndComingBackGoesOn) {
    Load();
    for (int i = 0; i < 4; ++i) Carry(ECollectableItemType::DirtyCloth);
    MoveTo("Carrier", Pos(6, 0));
    Step();
    MoveTo("Carrier", Pos(0, -10));
    // 90 frames are three discard intervals, yet only the item taken on entry is missing.
    Step(90);
    EXPECT_EQ(collector->ItemsCountInHand(), 3);
    MoveTo("Carrier", Pos(6, 0));
    Step(200);
    EXPECT_EQ(collector->ItemsCountInHand(), 0);
    EXPECT_EQ(basket->DiscardedCount(), 4);
    // Standing in it with empty hands, a new item is taken too.
    Carry(ECollectableItemType::DirtyCloth);
    Step(2);
    EXPECT_EQ(collector->ItemsCountInHand(), 0);
}

TEST_F(WasteBasketTest, WalkingAcrossItTakesNothingStandingInItTakesAfterTheHold) {
    Load(0.5f);
    Carry(ECollectableItemType::CleanCloth);
    MoveTo("Carrier", Pos(6, 0));
    Step(20);  // a third of a second
    MoveTo("Carrier", Pos(0, -10));
    Step(60);
    EXPECT_EQ(collector->ItemsCountInHand(), 1);
    MoveTo("Carrier", Pos(6, 0));
    // Together with the earlier 20 frames this would exceed the 30-frame hold, so an untouched
    // item shows that walking out starts the hold afresh.
    Step(25);
    EXPECT_EQ(collector->ItemsCountInHand(), 1) << "still within the hold";
    // 35 frames in a row now pass the half second, and the item goes.
    Step(10);
    EXPECT_EQ(collector->ItemsCountInHand(), 0);
}

// A slow walk over the pad stays longer than the hold and still throws
// nothing away: only a stop counts.
TEST_F(WasteBasketTest, AStrollOverThePadLongerThanTheHoldTakesNothingAStopDoes) {
    Load(0.5f);
    Carry(ECollectableItemType::CleanCloth);
    for (int frame = 0; frame <= 60; ++frame) {  // a second over the 1.5-metre pad, at walking pace or less
        MoveTo("Carrier", Pos(5.4f + 1.2f * frame / 60.0f, 0));
        Step();
    }
    EXPECT_EQ(collector->ItemsCountInHand(), 1) << "walked over, not stopped on";
    Step(25);
    EXPECT_EQ(collector->ItemsCountInHand(), 1) << "the stop has only begun";
    Step(10);
    EXPECT_EQ(collector->ItemsCountInHand(), 0) << "half a second standing still";
}

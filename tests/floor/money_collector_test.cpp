// Cash flying onto the player and credited once; cash piles at a paying spot.
#include "floor/money_collector.h"

#include <set>
#include <tuple>

#include "floor/cash_pile.h"
#include "floor/coin_book.h"
#include "floor/loose_cash.h"
#include "floor/money_rotate.h"

#include "collector_fixture.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

using namespace engine;
using carry_test::FloorTest;

namespace {

// Runs the carrier's cash sensor against bundles lying near it and against cash piles, and checks
// that every payment reaches the GoldManager exactly once. The constructor writes a carrier prefab
// with a sensor added, then Load or LoadPile builds the scene and fills the pointers, so one of
// them has to run before gold, sensor or pile is used. A bundle is detected through the sensor's
// trigger and then either credited at once or flown to the carrier. CashPileTest adds a pile,
// whose payments are tracked through the pile itself, LooseCash and CoinBook.
class MoneyCollectorTest : public FloorTest {
public:
    MoneyCollectorTest() {
        // The detector is a static function pointer, so it outlives the fixture; the destructor
        // puts the regular one back for the tests that follow.
        GameManager::StartGameDetector = +[] { return false; };
        // The test carrier with a cash sensor of radius 3 around it.
        std::string prefab = carry_test::kCarrierPrefab;
        const std::string children = R"("children": [)";
        // The sensor goes in front of the existing children, and its trailing comma relies on the
        // list already holding one. If the searched text were absent, find would return npos and
        // replace would throw std::out_of_range, so a changed prefab cannot go unnoticed.
        prefab.replace(prefab.find(children), children.size(), children + R"(
            {"name": "Cash", "id": "cash", "components": [
              {"type": "SphereCollider", "isTrigger": true, "center": [0, 1, 0], "radius": 3},
              {"type": "MoneyCollector"}]},)");
        const std::string collectorKey = R"("isPlayer": true,)";
        // "#cash" refers to the id given to the child inserted above; the two insertions have to
        // agree on it.
        prefab.replace(prefab.find(collectorKey), collectorKey.size(), collectorKey + R"(
            "moneyCollector": "#cash", "pickMoneyOffset": [0, 1, 0],
            "pickMoneyMotionData": {"useJump": false, "jumpTime": 0.5, "ease": "Linear"},)");
        WriteResource("prefabs/test_cash_carrier.json", prefab);
    }
    ~MoneyCollectorTest() override { GameManager::StartGameDetector = &GameManager::GameControllerExists; }

    void Load() {
        LoadFloor(R"({"name": "Gold", "components": [{"type": "GoldManager", "cashValue": 5}]},
                     {"prefab": "test_cash_carrier", "name": "Hero", "position": [0, 0, 0]})");
        gold = Get<GoldManager>("Gold");
        sensor = Get<MoneyCollector>("Cash");
    }
    // A cash bundle lying at p: a body with a solid collider and a trigger.
    GameObject* Bundle(const Vector3& p, ECollectableItemType kind = ECollectableItemType::Money) {
        GameObject* go = CarryStation::MakeItem(kind, 0.05f, "Bundle");
        go->transform()->setPosition(p);
        auto* body = go->AddComponent<Rigidbody>();
        // Without gravity the bundle stays where the test puts it, so its distance to the hero is
        // known when the sensor finds it.
        body->setUseGravity(false);
        auto* solid = go->AddComponent<SphereCollider>();
        solid->setRadius(0.1f);
        auto* trigger = go->AddComponent<SphereCollider>();
        trigger->setIsTrigger(true);
        trigger->setRadius(0.2f);
        return go;
    }
    GoldManager* gold = nullptr;
    MoneyCollector* sensor = nullptr;
};

TEST_F(MoneyCollectorTest, TheCollectorHandsItselfToTheCashSensor) {
    Load();
    EXPECT_EQ(sensor->collector.get(), Get<Collector>("Hero"));
}

TEST_F(MoneyCollectorTest, ABundleWithinOneUnitIsCreditedInTheFrameItIsDetected) {
    Load();
    // This spot is about 0.58 from the hero's origin and 0.86 from the pick-up point one unit
    // above it, so it is within one unit of either.
    Ref<GameObject> bundle = Bundle({0.5f, 0.3f, 0.0f});
    Step();
    EXPECT_EQ(gold->NowMoney(), 5);
    EXPECT_EQ(sensor->FlightsInProgress(), 0);
    Step();
    EXPECT_FALSE(bundle) << "taken bundles are destroyed";
}

TEST_F(MoneyCollectorTest, AFartherBundleFliesShrinkingOntoTheCarrierAndIsCreditedOnce) {
    Load();
    // From the sensor's centre at (0, 1, 0) this is about 2.62 units: inside the radius of 3, but
    // too far for an immediate credit.
    Ref<GameObject> bundle = Bundle({2.5f, 0.2f, 0.0f});
    Step();
    EXPECT_EQ(gold->NowMoney(), 0);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->GetComponent<Rigidbody>()->isKinematic());
    std::vector<SphereCollider*> colliders;
    bundle->GetComponents(colliders);
    for (SphereCollider* c : colliders)
        EXPECT_EQ(c->enabled(), c->isTrigger()) << "solid colliders off, the trigger stays";

    Step(5);
    EXPECT_LT(bundle->transform()->localScale().x, 1.0f);
    EXPECT_LT(bundle->transform()->position().x, 2.5f);
    int credited = -1;
    // The 0.5 s flight is 30 frames at 60 a second, and six have already run, so 40 more leave a
    // margin. The value -1 means no credit has been seen yet.
    for (int frame = 0; frame < 40 && credited < 0; ++frame) {
        Step();
        if (gold->NowMoney() > 0) credited = frame;
    }
    ASSERT_GE(credited, 0) << "within the pick-money time";
    // These extra frames would reveal a second credit, for example from the trigger that stays
    // enabled on the bundle.
    Step(30);
    EXPECT_EQ(gold->NowMoney(), 5);
    EXPECT_FALSE(bundle);
}

TEST_F(MoneyCollectorTest, OnlyCashIsPickedUp) {
    Load();
    // The cloth lies where a cash bundle is credited at once, so its kind is the one thing that
    // keeps it from being taken.
    Ref<GameObject> cloth = Bundle({0.5f, 0.3f, 0.0f}, ECollectableItemType::CleanCloth);
    Step(3);
    EXPECT_EQ(gold->NowMoney(), 0);
    ASSERT_TRUE(cloth);
    EXPECT_FALSE(cloth->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(MoneyCollectorTest, ABundleAlreadyTakenIsNotCreditedAgain) {
    Load();
    GameObject* bundle = Bundle({0.5f, 0.3f, 0.0f});
    // The bundle is credited here without the sensor, which may still meet it in the coming
    // frames. A second credit would show as 10.
    bundle->GetComponent<CollectableItem>()->OnMoneyCollected();
    EXPECT_EQ(gold->NowMoney(), 5);
    Step(3);
    EXPECT_EQ(gold->NowMoney(), 5);
}

// A pile of 2 x 2 stacks, two layers high (8 places), at x = 10, its
// columns 8 apart, out of the sensor's reach until the hero walks there.
class CashPileTest : public MoneyCollectorTest {
public:
    void LoadPile() {
        LoadFloor(R"({"name": "Gold", "components": [{"type": "GoldManager", "cashValue": 5}]},
                     {"prefab": "test_cash_carrier", "name": "Hero", "position": [0, 0, 0]},
                     {"name": "Pile", "position": [10, 0, 0], "components": [{"type": "CashPile",
                       "columns": 2, "rows": 2, "maxLayers": 2, "spacingX": 8, "spacingZ": 0.5,
                       "layerHeight": 0.1, "baseHeight": 0.05,
                       "flyIn": {"useJump": true, "jumpPower": 0.5, "jumpTime": 0.2, "ease": "Linear"}}]})");
        gold = Get<GoldManager>("Gold");
        sensor = Get<MoneyCollector>("Cash");
        pile = Get<CashPile>("Pile");
    }
    // One payment the way a counter makes it; false when the full pile took it in as worth.
    bool Pay() {
        // MakeRoom has to be asked before a bundle is created. When it returns false the pile has
        // already added the payment to its worth, and creating an object as well would count it
        // twice.
        if (!pile->MakeRoom()) return false;
        GameObject* cash = Bundle({10, 1.5f, 3});
        pile->Receive(cash);
        return true;
    }
    CashPile* pile = nullptr;
};

TEST_F(CashPileTest, BundlesLieInStacksSideBySideEachLayerFilledBeforeTheNextRises) {
    LoadPile();
    // Six of the eight places: four fill the 2 x 2 first layer and two begin the second.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Pay());
    EXPECT_EQ(LooseCash::Current().count(), 0) << "still jumping onto the pile";
    // 30 frames are 0.5 s, enough for the last 0.2 s jump to end.
    Step(30);
    const std::vector<CollectableItem*> bundles = pile->Bundles();
    ASSERT_EQ(bundles.size(), 6u);
    std::set<std::tuple<float, float, float>> places;
    for (size_t i = 0; i < bundles.size(); ++i) {
        const Vector3 p = bundles[i]->transform()->position();
        // Bundles() lists the bundles in place order, so index i is also the place number.
        EXPECT_LT(Vector3::Distance(p, pile->PlacePosition(static_cast<int>(i))), 1e-3f) << "place " << i;
        places.insert({p.x, p.y, p.z});
        EXPECT_TRUE(bundles[i]->GetComponent<Rigidbody>()->isKinematic());
    }
    EXPECT_EQ(places.size(), 6u) << "never two bundles in one place";
    EXPECT_NEAR(pile->PlacePosition(0).y, 0.05f, 1e-4f);
    EXPECT_NEAR(pile->PlacePosition(3).y, 0.05f, 1e-4f) << "the first layer: four stacks side by side";
    // Place 4 is in layer 4 / 4 = 1, giving 0.05 + 1 x 0.1 = 0.15. Place 3 is still in layer 0, at
    // the base height of 0.05.
    EXPECT_NEAR(pile->PlacePosition(4).y, 0.15f, 1e-4f) << "the second layer on top of the first";
    EXPECT_NEAR(pile->PlacePosition(4).x, pile->PlacePosition(0).x, 1e-4f);
    EXPECT_EQ(LooseCash::Current().count(), 6) << "lying cash is found by those looking for it";
}

TEST_F(CashPileTest, AFullPileTakesPaymentsInAsWorthAndTheMoneyStaysExact) {
    LoadPile();
    int thrown = 0;
    // Of 21 payments, 8 become objects and 13 are absorbed. Raising the bundles in turn gives five
    // of them a worth of 3 and three a worth of 2: 15 + 6 = 21.
    for (int i = 0; i < 8 + 13; ++i) thrown += Pay() ? 1 : 0;
    EXPECT_EQ(thrown, 8) << "as many objects as the pile has places";
    Step(30);
    EXPECT_EQ(pile->Count(), 8);
    EXPECT_EQ(pile->Worth(), 21);
    int most = 0, least = 1 << 30;
    for (CollectableItem* b : pile->Bundles()) {
        most = std::max(most, b->Bundles());
        least = std::min(least, b->Bundles());
    }
    EXPECT_LE(most - least, 1) << "the bundles are raised in turn";

    MoveTo("Hero", {6, 0, 0});
    Step(60);
    EXPECT_EQ(gold->NowMoney(), 21 * 5);
    EXPECT_EQ(CoinBook::Current().credited(), 21 * 5);
    EXPECT_EQ(pile->Count(), 0);
    EXPECT_EQ(LooseCash::Current().count(), 0);
}

TEST_F(CashPileTest, TouchingOneBundleTakesTheWholePileEachFlyingOnItsOwn) {
    LoadPile();
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(Pay());
    Step(30);
    // At x = 6 the sensor (radius 3) reaches the column at x = 6, not the one at x = 14.
    MoveTo("Hero", {6, 0, 0});
    Step();
    // A bundle close to the hero may be credited without a flight, so credits and flights are
    // added together. Each bundle is worth one payment of 5 here, which makes money / 5 the number
    // already credited.
    EXPECT_EQ(sensor->FlightsInProgress() + gold->NowMoney() / 5, 8) << "both columns go";
    Step(60);
    EXPECT_EQ(gold->NowMoney(), 8 * 5);
    EXPECT_EQ(pile->Count(), 0);

    // The hero has to leave first, or the sensor could take the new payment before its place is
    // checked.
    MoveTo("Hero", {0, 0, 0});
    Step();
    ASSERT_TRUE(Pay());
    Step(30);
    ASSERT_EQ(pile->Bundles().size(), 1u);
    EXPECT_LT(Vector3::Distance(pile->Bundles()[0]->transform()->position(), pile->PlacePosition(0)), 1e-3f)
        << "an emptied pile starts again at the bottom";
}

TEST_F(CashPileTest, ABundleTakenOnItsWayToThePileIsCreditedOnceAndFreesItsPlace) {
    LoadPile();
    // The payment starts at (10, 1.5, 3), 1.5 units from the sensor's centre at (9, 1, 2), so it
    // is within reach as soon as it is thrown.
    MoveTo("Hero", {9, 0, 2});
    ASSERT_TRUE(Pay());
    Step(60);
    EXPECT_EQ(gold->NowMoney(), 5);
    EXPECT_EQ(pile->Count(), 0);
    EXPECT_EQ(LooseCash::Current().count(), 0);
}

}  // namespace

// Cash flying onto the player and credited once.
#include "floor/money_collector.h"

#include "collector_fixture.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

using namespace engine;
using carry_test::FloorTest;

namespace {

// Checks how a cash sensor on the carrier picks up bundles and credits them through GoldManager.
// The fixture patches the shared carrier prefab with a sensor and writes it as a new resource;
// Load then places it beside a gold manager, and each test drops bundles around it and steps the
// world. A near bundle is credited in the frame it is detected, while a farther one first flies to
// the carrier. Load has to run before gold and sensor are used, as both are null until then.
class MoneyCollectorTest : public FloorTest {
public:
    MoneyCollectorTest() {
        GameManager::StartGameDetector = +[] { return false; };
        // The test carrier with a cash sensor of radius 3 around it.
        std::string prefab = carry_test::kCarrierPrefab;
        // The patch is textual. The sensor goes in as the first child, and its trailing comma
        // joins it to the children that follow. If the prefab text lost this key, find would
        // return npos and replace would throw.
        const std::string children = R"("children": [)";
        prefab.replace(prefab.find(children), children.size(), children + R"(
            {"name": "Cash", "id": "cash", "components": [
              {"type": "SphereCollider", "isTrigger": true, "center": [0, 1, 0], "radius": 3},
              {"type": "MoneyCollector"}]},)");
        // Gives the collector its reference to the new sensor by id, along with the offset and
        // movement of the flight.
        const std::string collectorKey = R"("isPlayer": true,)";
        prefab.replace(prefab.find(collectorKey), collectorKey.size(), collectorKey + R"(
            "moneyCollector": "#cash", "pickMoneyOffset": [0, 1, 0],
            "pickMoneyMotionData": {"useJump": false, "jumpTime": 0.5, "ease": "Linear"},)");
        WriteResource("prefabs/test_cash_carrier.json", prefab);
    }
    // The detector is a static pointer that outlives the fixture, so it is put back for the tests
    // that run afterwards.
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
        // Without gravity the bundle stays exactly at p, so the distances chosen by the tests
        // hold.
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
    // The bundle is 0.58 from the carrier's origin and 0.86 from the point one unit above it,
    // below one unit by either measure.
    Ref<GameObject> bundle = Bundle({0.5f, 0.3f, 0.0f});
    Step();
    EXPECT_EQ(gold->NowMoney(), 5);
    EXPECT_EQ(sensor->FlightsInProgress(), 0);
    Step();
    EXPECT_FALSE(bundle) << "taken bundles are destroyed";
}

TEST_F(MoneyCollectorTest, AFartherBundleFliesShrinkingOntoTheCarrierAndIsCreditedOnce) {
    Load();
    // From the sensor's centre at height 1 this is sqrt(2.5² + 0.8²), about 2.62: inside the
    // radius of 3 but well beyond one unit, so the bundle has to fly.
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
    for (int frame = 0; frame < 40 && credited < 0; ++frame) {
        Step();
        if (gold->NowMoney() > 0) credited = frame;
    }
    ASSERT_GE(credited, 0) << "within the pick-money time";
    // Keeps running after the credit, so a second credit for the same bundle would show up as 10.
    Step(30);
    EXPECT_EQ(gold->NowMoney(), 5);
    EXPECT_FALSE(bundle);
}

TEST_F(MoneyCollectorTest, OnlyCashIsPickedUp) {
    Load();
    // Same place as the bundle that is credited at once, so only the item kind can make the
    // difference. The body staying non-kinematic shows that no flight was begun.
    Ref<GameObject> cloth = Bundle({0.5f, 0.3f, 0.0f}, ECollectableItemType::CleanCloth);
    Step(3);
    EXPECT_EQ(gold->NowMoney(), 0);
    ASSERT_TRUE(cloth);
    EXPECT_FALSE(cloth->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(MoneyCollectorTest, ABundleAlreadyTakenIsNotCreditedAgain) {
    Load();
    GameObject* bundle = Bundle({0.5f, 0.3f, 0.0f});
    // Taken before the first step, so the sensor first meets a bundle that is already marked as
    // collected.
    bundle->GetComponent<CollectableItem>()->OnMoneyCollected();
    EXPECT_EQ(gold->NowMoney(), 5);
    Step(3);
    EXPECT_EQ(gold->NowMoney(), 5);
}

}  // namespace

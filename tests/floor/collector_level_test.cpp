// Capacity levels, the sensor's contract and the Player bundle.
#include <fstream>
#include <sstream>

#include "collector_fixture.h"
#include "floor/collector_collider.h"
#include "floor/money_collector.h"
#include "floor/player.h"
#include "platform/anim/animator.h"
#include "platform/physics/character_controller.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;
using carry_test::FloorTest;

namespace {

// The tests share just the prefabs of FloorTest and load their own scenes. Each log capture is
// opened before the step whose messages it has to see.
class CollectorLevelTest : public FloorTest {};

TEST_F(CollectorLevelTest, LevelsComeFromTheTableAndStayWithinIt) {
    LoadFloor(R"({"prefab": "test_carrier", "name": "Carrier"})");
    auto* c = Get<Collector>("Carrier");
    // Level 0 reads the first row of the table: a hand of 3 and a price of 10. Two rows give a
    // highest level of 1, so the level is an index into the table.
    EXPECT_EQ(c->MaxCountInHand(), 3);
    EXPECT_EQ(c->GoldForUpdate(), 10);
    EXPECT_EQ(c->MaxLevel(), 1);
    EXPECT_FALSE(c->IsFullLevel());

    test_support::LogCapture logs;
    c->Upgrade();
    EXPECT_EQ(c->CollectorLevel(), 1);
    EXPECT_EQ(c->MaxCountInHand(), 5);
    // The price comes from the row of the current level, so at the full level it is that row's 20
    // and not zero.
    EXPECT_EQ(c->GoldForUpdate(), 20);
    EXPECT_TRUE(c->IsFullLevel());
    EXPECT_EQ(logs.Count(LogType::Error), 0);

    // Upgrading at the full level is refused with a message, and the level stays 1.
    c->Upgrade();
    EXPECT_TRUE(logs.Contains("已达到满级，请检测逻辑"));
    EXPECT_EQ(c->CollectorLevel(), 1);

    // With two rows the valid levels are 0 and 1, so 2 and -1 are the nearest values outside. Each
    // pass has its own capture, so the message of the first cannot satisfy the second.
    for (int bad : {2, -1}) {
        SCOPED_TRACE(bad);
        test_support::LogCapture badLogs;
        c->SetCollectorLevel(bad);
        EXPECT_TRUE(badLogs.Contains("收集者等级设置不正确"));
        EXPECT_EQ(c->CollectorLevel(), 1);
        EXPECT_EQ(c->MaxCountInHand(), 5);
    }
    // A valid level may also be lower than the current one; capacity follows the table back from 5
    // to 3.
    c->SetCollectorLevel(0);
    EXPECT_EQ(c->MaxCountInHand(), 3);
}

TEST_F(CollectorLevelTest, AnEmptyTableOrAStartingLevelBeyondItIsRepairedWithAnError) {
    // Opened before the load because the repairs are reported while the scene comes up.
    test_support::LogCapture logs;
    LoadFloor(
        R"({"prefab": "test_carrier", "name": "Empty", "overrides": {"Collector": {"collectorDataList": []}}},
                 {"prefab": "test_carrier", "name": "High", "position": [10, 0, 0], "overrides": {"Collector": {"collectorLevel": 7}}})");
    auto* empty = Get<Collector>("Empty");
    // An empty table is replaced by a single row with a hand of 1, so the carrier still works.
    EXPECT_EQ(empty->CollectorDataList().size(), 1u);
    EXPECT_EQ(empty->MaxCountInHand(), 1);
    auto* high = Get<Collector>("High");
    // Level 7 is brought down to the last row, level 1, which gives the hand of 5.
    EXPECT_EQ(high->CollectorLevel(), 1);
    EXPECT_EQ(high->MaxCountInHand(), 5);
    EXPECT_TRUE(logs.Contains("收集者等级设置不正确"));
    EXPECT_TRUE(logs.Contains("收集者等级表为空"));
}

TEST_F(CollectorLevelTest, ASensorWithoutCallbacksReportsEveryContactByName) {
    WriteResource("prefabs/bare_sensor.json", R"({"name": "BareSensor", "components": [
        {"type": "CharacterController", "center": [0, 1, 0], "radius": 0.3, "height": 2},
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [1, 2, 1]},
        {"type": "CollectorCollider"}]})");
    // The sensor starts at z -10, clear of the station, so that first contact comes after the
    // capture is open.
    LoadFloor(R"({"prefab": "bare_sensor", "name": "Lonely", "position": [0, 0, -10]},
                 {"prefab": "test_station", "name": "Station"})");
    test_support::LogCapture logs;
    // The output area lies at x 4 from a station at the origin. The expected message starts with
    // the object's own name, "Lonely".
    MoveTo("Lonely", Pos(4, 0));
    Step();
    EXPECT_TRUE(logs.Contains("Lonely收集区回调为空"));
}

TEST_F(CollectorLevelTest, CollectorAwakeWiresItsSensorSwayAndAnimator) {
    LoadFloor(R"({"prefab": "test_carrier", "name": "Carrier"})");
    auto* c = Get<Collector>("Carrier");
    // Exactly one entry: the collector registers itself once, so a contact is not handled twice.
    EXPECT_EQ(c->colliderSelf->collectAction.size(), 1u);
    EXPECT_EQ(c->GetSwayBoxes()->Collector(), c);
    EXPECT_TRUE(Get<CarryFakeAnimator>("Carrier")->isPlayer);
    // The fake has two bases, and its CollectorAnimation part need not sit at the object's own
    // address. The cast compares interface pointer with interface pointer.
    EXPECT_EQ(c->UniversalAnimator(), static_cast<CollectorAnimation*>(Get<CarryFakeAnimator>("Carrier")));
}

// The shipped carrier: the player's body with its collector, sensors and slots.
TEST_F(CollectorLevelTest, TheCarrierPrefabIsAWholePlayerCarrier) {
    // The asset is read from the source tree and copied into the test's resources, where LoadFloor
    // can find it. The assertion stops the test at a missing file instead of loading empty text.
    std::ifstream in(std::string(LAUNDRY_TEST_SOURCE_DIR) + "/assets/prefabs/carrier.json");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    WriteResource("prefabs/carrier.json", text.str());
    test_support::LogCapture logs;
    LoadFloor(R"({"prefab": "carrier", "name": "Hero"})");

    EXPECT_EQ(logs.Count(LogType::Error), 0);

    GameObject* hero = GameObject::Find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->tag(), "Player");
    auto* player = hero->GetComponent<Player>();
    auto* c = hero->GetComponent<Collector>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(player->Collector(), c);
    ASSERT_NE(player->PlayerMove(), nullptr) << "the drag mover";
    ASSERT_NE(player->PlayerAnimation(), nullptr) << "the animation driver";
    EXPECT_EQ(c->UniversalAnimator(), player->PlayerAnimation());
    EXPECT_NE(hero->GetComponent<CharacterController>(), nullptr);
    EXPECT_TRUE(c->IsPlayer());
    ASSERT_TRUE(c->colliderSelf);
    // As a trigger the sensor reports overlaps without blocking the body's movement.
    EXPECT_TRUE(c->colliderSelf->Collider()->isTrigger());
    ASSERT_TRUE(c->moneyCollector);
    EXPECT_EQ(c->moneyCollector->collector.get(), c);

    // Slots for the largest hand, in front of the body at chest height.
    SwayBoxes* sway = c->GetSwayBoxes();
    ASSERT_NE(sway, nullptr);
    // The last row is the highest level, so a fully upgraded hand still finds a slot for every
    // item it may hold.
    EXPECT_EQ(sway->MaxCollectedItem(), c->CollectorDataList().back().maxCollectCount);
    ASSERT_FALSE(sway->ChildList().empty());
    // The scene gives Hero no position, so the slot's world position reads as its offset from the
    // body.
    const Vector3 slot0 = sway->ChildList()[0]->transform()->position();
    EXPECT_GT(slot0.z, 0.3f);
    EXPECT_GT(slot0.y, 0.8f);
    EXPECT_LT(slot0.y, 1.4f);

    // Carrying switches the player's carry pose on its controller.
    auto* animator = hero->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // No Step follows before the checks, so the pose has to switch within OnCollect itself, with
    // the layer at full weight at once.
    c->OnCollect(CarryStation::MakeItem(ECollectableItemType::DirtyCloth, 0.1f, "Bundle"));
    EXPECT_EQ(animator->GetLayerWeight(1), 1.0f);
    EXPECT_TRUE(animator->GetBool("Carry"));

    // Drawn from primitives: a capsule body and a sphere head above it.
    std::vector<MeshRenderer*> meshes;
    hero->GetComponentsInChildren(meshes);
    bool capsule = false;
    bool head = false;
    for (MeshRenderer* m : meshes) {
        capsule = capsule || m->mesh == "Capsule";
        // The height test keeps a sphere used lower on the body from passing as the head.
        head = head || (m->mesh == "Sphere" && m->transform()->position().y > 1.4f);
    }
    EXPECT_TRUE(capsule);
    EXPECT_TRUE(head);
}

}  // namespace

// Collectable items, placement movements, random offsets and the cash spin.
#include <cmath>
#include <limits>

#include "floor/gold_manager.h"
#include "floor/money_rotate.h"
#include "floor/put_motion_data.h"
#include "floor/random_offset_data.h"
#include "floor_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

using namespace engine;
using namespace floor_test;

namespace {

// Exercises how a collectable item is taken and credited, how placement movements and random
// offsets reach their results, and how a falling cash bundle lies down and spins. Most cases build
// bare objects in code; a scene is loaded where a GoldManager or a WashingMachine has to exist.
// Step advances the simulated time, so an expectation about a tween or a destroyed object belongs
// to the number of steps taken before it. Objects expected to disappear are held through Ref,
// which tests false once its object is gone.
class ItemTest : public FloorTest {};

void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

}  // namespace

TEST_F(ItemTest, OnCollectedRunsTheTakeActionsOnceInOrder) {
    GameObject* go = MakeItem(ECollectableItemType::CleanCloth);
    auto* item = go->GetComponent<CollectableItem>();
    std::vector<int> ran;
    item->OnCollectorEnter.push_back([&] { ran.push_back(1); });
    item->OnCollectorEnter.push_back([&] { ran.push_back(2); });
    EXPECT_FALSE(item->IsCollected());
    item->OnCollected();
    // The second call must find the item already collected. If the actions ran again, ran would
    // hold 1, 2, 1, 2 instead of 1, 2.
    item->OnCollected();
    EXPECT_TRUE(item->IsCollected());
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));

    auto* bare = MakeItem(ECollectableItemType::Parts)->GetComponent<CollectableItem>();
    bare->OnCollected();  // no actions at all
    EXPECT_TRUE(bare->IsCollected());
}

TEST_F(ItemTest, OnMoneyCollectedCreditsOneBundleOnce) {
    // Starting from 10 with a bundle value of 5 separates the outcomes: one credit gives 15, a
    // repeated one 20, and a lost starting amount 5.
    Load(RegistryObjects() + R"(, {"name": "Gold", "components": [{"type": "GoldManager", "cashValue": 5, "nowMoney": 10}]})");
    Step(1, kDt);
    GoldManager* gold = GameManager::Instance()->GoldManager();
    ASSERT_NE(gold, nullptr);
    Ref<GameObject> cash = MakeItem(ECollectableItemType::Money);
    bool ranAction = false;
    cash->GetComponent<CollectableItem>()->OnCollectorEnter.push_back([&] { ranAction = true; });
    cash->GetComponent<CollectableItem>()->OnMoneyCollected();
    cash->GetComponent<CollectableItem>()->OnMoneyCollected();
    EXPECT_EQ(gold->NowMoney(), 15);
    EXPECT_FALSE(ranAction) << "the carrier's actions are not run on this path";
    // The money is credited inside the call, but the bundle's destruction is checked after a frame
    // has run.
    Step(1, kDt);
    EXPECT_FALSE(cash);

    Ref<GameObject> taken = MakeItem(ECollectableItemType::Money);
    // OnCollected sets the same taken state that OnMoneyCollected checks, so whichever of the two
    // paths comes first shuts out the other.
    taken->GetComponent<CollectableItem>()->OnCollected();
    taken->GetComponent<CollectableItem>()->OnMoneyCollected();
    Step(1, kDt);
    EXPECT_TRUE(taken) << "an already taken bundle is not destroyed";
    EXPECT_EQ(gold->NowMoney(), 15) << "nor credited";
}

TEST_F(ItemTest, PutMotionJumpsOrMovesInWorldAndLocalSpace) {
    GameObject* parent = GameObject::Create("Parent");
    // The parent's offset of 10 tells the two spaces apart: the target (1, 0, 0) is world x = 1
    // for StartDo, but world x = 11 for StartDoLocal.
    parent->transform()->setPosition({10, 0, 0});
    struct Case {
        const char* name;
        bool useJump;
        bool local;
    };
    for (Case c : {Case{"move", false, false}, Case{"jump", true, false}, Case{"local move", false, true},
                   Case{"local jump", true, true}}) {
        GameObject* go = GameObject::Create(c.name);
        go->transform()->SetParent(parent->transform(), false);
        PutMotionData put;
        put.useJump = c.useJump;
        put.jumpPower = 2.0f;
        put.jumpTime = 1.0f;
        put.ease = Ease::Linear;
        bool done = false;
        Vector3 des{1, 0, 0};
        (c.local ? put.StartDoLocal(go->transform(), des) : put.StartDo(go->transform(), des)).OnComplete([&] { done = true; });
        // Two steps of 0.25 s are half of the 1 s movement. A jump of power 2 must then be above
        // 1, while a plain move has never left y = 0.
        Step(2, kDt);
        const float y = go->transform()->position().y;
        if (c.useJump) EXPECT_GT(y, 1.0f) << c.name << ": on the arc half way";
        else EXPECT_NEAR(y, 0.0f, 1e-5f) << c.name;
        EXPECT_FALSE(done) << c.name;
        // Four steps add up to exactly 1.0 because 0.25 has no rounding error, so completion is
        // due on this step and not one later.
        Step(2, kDt);
        EXPECT_TRUE(done) << c.name;
        ExpectNear(c.local ? go->transform()->localPosition() : go->transform()->position(), des, c.name);
    }
}

TEST_F(ItemTest, DestroyingAMovingItemDropsTheMovementAndItsCompletion) {
    Load(RegistryObjects() + "," + MachineObject("M", Rows({{1, 3, 3}})));
    Step(1, kDt);
    WashingMachine* m = Machine("M");
    // The 1 s flight needs four steps. The item is destroyed after one, and the six steps that
    // follow run well past the moment it would have landed.
    GameObject* dirty = DeliverDirty(m, 1.0f);
    Step(1, kDt);
    Destroy(dirty);
    Step(6, kDt);
    EXPECT_EQ(m->ExpressionInputCount(), 0) << "the carrier's bookkeeping never ran";
    std::vector<std::string> problems;
    // AcceptInput listed the item at hand-over, before the flight. Destroying it therefore leaves
    // a dead entry in the machine's list, which is the single problem reported here.
    EXPECT_FALSE(ProducerConsistency::Check(*m, problems)) << "the consistency check sees the lost item";
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("destroyed while listed"), std::string::npos) << problems[0];
}

TEST_F(ItemTest, RandomOffsetStaysInItsRangeAndIsExactForEqualEnds) {
    // The fields are minimum and maximum x, then minimum and maximum z. With equal ends the draw
    // has one possible result, so an exact comparison is valid.
    RandomOffsetData exact{0.25f, 0.25f, -0.5f, -0.5f};
    EXPECT_EQ(exact.GetRamdomResult(), (Vector3{0.25f, 0, -0.5f}));
    // The x range -1 to 1 and the z range 2 to 3 do not overlap, so mixing up the axes would fail
    // on any draw.
    RandomOffsetData range{-1, 1, 2, 3};
    for (int i = 0; i < 200; ++i) {
        Vector3 v = range.GetRamdomResult();
        EXPECT_GE(v.x, -1.0f);
        EXPECT_LE(v.x, 1.0f);
        EXPECT_GE(v.z, 2.0f);
        EXPECT_LE(v.z, 3.0f);
        EXPECT_EQ(v.y, 0.0f);
    }
}

TEST_F(ItemTest, CashLandingOnTheFloorLiesFlatAndSpinsOnce) {
    GameObject* floorObj = GameObject::Create("Floor");
    floorObj->setTag("Floor");
    // A box one unit high centred at y = -0.5 has its top at y = 0, the level the bundles fall to.
    floorObj->transform()->setPosition({0, -0.5f, 0});
    floorObj->AddComponent<BoxCollider>()->setSize({20, 1, 20});
    GameObject* table = GameObject::Create("Table");
    table->transform()->setPosition({5, -0.5f, 0});
    table->AddComponent<BoxCollider>()->setSize({2, 1, 2});

    auto makeCash = [](const std::string& name, Vector3 at, int speed) {
        GameObject* cash = GameObject::Create(name);
        cash->setTag("CollectableItem");
        cash->transform()->setPosition(at);
        cash->AddComponent<CollectableItem>()->SetCollectableItemType(ECollectableItemType::Money);
        auto* rotate = cash->AddComponent<MoneyRotate>();
        rotate->RotateSpeed = speed;
        cash->AddComponent<Rigidbody>();
        cash->AddComponent<BoxCollider>()->setSize({0.5f, 0.25f, 0.08f});
        // The trigger is added after the solid collider because the checks below read them by
        // position: index 0 is the solid one, index 1 the trigger.
        auto* sensor = cash->AddComponent<BoxCollider>();
        sensor->setIsTrigger(true);
        return rotate;
    };
    MoneyRotate* fast = makeCash("Fast", {-2, 1, 3}, 4);
    MoneyRotate* zero = makeCash("Zero", {2, 1, 3}, 0);
    MoneyRotate* onTable = makeCash("OnTable", {5, 6, 0}, 1);
    // The loop ends once both bundles have landed. The cap of 120 frames, 2 s, turns a bundle that
    // never lands into a failed assertion instead of an endless loop.
    for (int i = 0; i < 120 && !(fast->hasCollidedWithGround() && zero->hasCollidedWithGround()); ++i) Step(1, 1.0f / 60);
    ASSERT_TRUE(fast->hasCollidedWithGround());
    ASSERT_TRUE(zero->hasCollidedWithGround());
    Step(30, 1.0f / 60);
    EXPECT_FALSE(onTable->hasCollidedWithGround()) << "only colliders tagged Floor count";

    Transform* tf = fast->transform();
    EXPECT_NEAR(tf->position().y, 0.2f, 1e-5f);
    EXPECT_NEAR(tf->position().x, -2.0f, 1e-4f);
    EXPECT_TRUE(fast->GetComponent<Rigidbody>()->isKinematic());
    std::vector<Collider*> colliders;
    fast->gameObject()->GetComponents(colliders);
    ASSERT_EQ(colliders.size(), 2u);
    EXPECT_FALSE(colliders[0]->enabled()) << "the solid collider goes";
    EXPECT_TRUE(colliders[1]->enabled()) << "the pick-up trigger stays";

    EXPECT_EQ(zero->RotateSpeed, 1) << "a speed of 0 becomes 1";
    // The duration is one second divided by the speed: 1 / 1 = 1 s here and 1 / 4 = 0.25 s for the
    // fast bundle. A speed of 0 has no such quotient, hence its replacement by 1.
    EXPECT_FLOAT_EQ(zero->spinTween().Duration(), 1.0f);
    EXPECT_FLOAT_EQ(fast->spinTween().Duration(), 0.25f);
    EXPECT_TRUE(fast->spinTween().IsPlaying());

    // The spin is a half-turn about the vertical axis from the lying pose, restarting each time.
    Tween spin = zero->spinTween();
    // 80 steps of 1/64 s make 1.25 s, so the 1 s spin is followed across its restart and into the
    // next loop.
    for (int i = 0; i < 80; ++i) {
        Step(1, 1.0f / 64);
        const float t = spin.Elapsed() / spin.Duration();
        Quaternion want = Quaternion::Euler(90, 180.0f * t, 0);
        Quaternion got = zero->transform()->rotation();
        // A quaternion and its negation describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        float dot = std::fabs(want.x * got.x + want.y * got.y + want.z * got.z + want.w * got.w);
        ASSERT_NEAR(dot, 1.0f, 1e-3f) << "at " << t;
        ASSERT_NEAR((got * Vector3::up()).y, 0.0f, 1e-3f) << "lying flat";
    }
    EXPECT_GE(spin.CompletedLoops(), 1);

    // A second floor contact starts no second spin.
    Tween first = fast->spinTween();
    fast->LandOnGround();
    EXPECT_EQ(fast->spinTween(), first);
    // 200 frames are about 3.3 s, more than thirteen loops of 0.25 s.
    Step(200, 1.0f / 60);
    EXPECT_TRUE(first.IsPlaying()) << "endless";
    Destroy(fast->gameObject());
    Step(1, 1.0f / 60);
    EXPECT_FALSE(first.IsActive()) << "bound to the bundle";
}

// Rigid bodies falling, landing and resting; collision reports.
#include "physics_test_objects.h"

using namespace engine;
using namespace physics_test;

namespace {

// Gives each test a fresh floor with its top at y = 0 and a way to drop bundles on it. The shared
// contact log is cleared first, so a test reads only its own entries.
class PhysicsBodyTest : public test_support::WorldTest {
protected:
    PhysicsBodyTest() {
        Log().clear();
        floor = Thing("Floor", {0, -0.5f, 0}, "Floor");
        AddBox(floor, {40, 1, 40}, false);  // top face at y = 0
    }
    // A bundle is 0.1 high, so one lying on the floor has its centre at y = 0.05, the rest height
    // used throughout these tests.
    GameObject* Bundle(Vector3 at, Vector3 velocity) {
        GameObject* go = Thing("Cash", at, "CollectableItem");
        AddBox(go, {0.4f, 0.1f, 0.2f}, false);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setVelocity(velocity);
        return go;
    }
    GameObject* floor = nullptr;
};

}  // namespace

TEST_F(PhysicsBodyTest, DroppedSidewaysFallsLandsOnTheFloorAndReportsOnce) {
    GameObject* cash = Bundle({0, 3, 0}, {2, 0, 0});
    auto* rb = cash->GetComponent<Rigidbody>();
    auto* rec = cash->GetComponent<ContactRecorder>();
    const float h = 1.0f / 60.0f, g = 9.81f;
    // Free fall: x by the sideways speed, y by gravity (within the step's integration error).
    Step(30);
    // Half a second of fall: x should be 1.0 and y about 3 - 1.23 = 1.77, still well above the
    // floor, so no contact may be reported yet.
    const float t = 30 * h;
    EXPECT_NEAR(cash->transform()->position().x, 2.0f * t, 1e-4f);
    EXPECT_NEAR(cash->transform()->position().y, 3.0f - g * t * t / 2, 0.04f);
    EXPECT_NEAR(rb->velocity().y, -g * t, 1e-3f);
    EXPECT_EQ(rec->hits, 0);

    // The fall from 3 to 0.05 takes about 0.78 s in all, so most of these 2.5 s are left for
    // sliding, stopping and falling asleep.
    Step(150);
    Vector3 p = cash->transform()->position();
    EXPECT_NEAR(p.y, 0.05f, 0.01f) << "resting on the floor's top";
    EXPECT_EQ(rec->hits, 1);
    EXPECT_EQ(floor->GetComponent<ContactRecorder>()->hits, 1) << "both sides hear of it";
    std::vector<std::string> log = Log();
    // Sorting makes the check independent of which side is told first. Each entry holds the
    // receiver's name and the other object's tag.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"Cash.hit(Floor)", "Floor.hit(CollectableItem)"}));
    EXPECT_EQ(rec->last.tag(), "Floor");
    EXPECT_NEAR(rec->last.normal.y, 1.0f, 1e-3f);
    // A drop of 2.95 ends at about 7.6 units per second. The sign shows that the bundle's own
    // record sees its downward motion, while the normal points up towards it.
    EXPECT_LT(rec->last.relativeVelocity.y, -7.0f) << "falling speed at impact";
    EXPECT_NEAR(rec->last.point.y, 0.0f, 0.05f);
    EXPECT_TRUE(rb->IsSleeping()) << "friction stopped it and it went to sleep";
    EXPECT_EQ(rb->velocity(), Vector3{});
    // The comparison below is exact on purpose: a sleeping body may not creep at all, nor report
    // the same contact again.
    float restX = p.x;
    Step(30);
    EXPECT_EQ(cash->transform()->position().x, restX);
    EXPECT_EQ(rec->hits, 1);
}

TEST_F(PhysicsBodyTest, LandingHandlerMayMakeTheBodyKinematicAndDropItsSolidCollider) {
    // What loose cash does on its first contact with the floor.
    class LieFlat : public Component {
        ENGINE_COMPONENT(LieFlat)
        void OnCollisionEnter(Collision& c) override {
            if (!c.CompareTag("Floor")) return;
            ++landings;
            GetComponent<Rigidbody>()->setIsKinematic(true);
            // The body and collider are changed while their own contact is still being reported,
            // so the physics step must cope with a pair that goes away during its callback.
            GetComponent<BoxCollider>()->setEnabled(false);
            // 0.2 is not a height the bundle could come to rest at by itself (that is 0.05), so
            // finding it there at the end proves the handler's position was kept.
            transform()->setPosition({transform()->position().x, 0.2f, transform()->position().z});
        }
        int landings = 0;
    };
    GameObject* cash = Bundle({1, 1, 1}, {});
    auto* flat = cash->AddComponent<LieFlat>();
    test_support::LogCapture logs;
    // The landing comes after about 0.44 s. The remaining second would show a second landing or
    // further falling.
    Step(90);
    EXPECT_EQ(flat->landings, 1);
    EXPECT_FLOAT_EQ(cash->transform()->position().y, 0.2f);
    EXPECT_EQ(logs.Count(LogType::Error), 0);
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().pairCount(), 0);
}

TEST_F(PhysicsBodyTest, BodiesStackGravityOffKinematicAndConstraints) {
    GameObject* low = Bundle({0, 0.5f, 0}, {});
    // The 0.05 sideways offset is small against the 0.4 width, so this bundle lands on the lower
    // one and rests at 0.05 + 0.1 = 0.15.
    GameObject* high = Bundle({0.05f, 1.5f, 0}, {});
    GameObject* floating = Bundle({5, 2, 0}, {});
    floating->GetComponent<Rigidbody>()->setUseGravity(false);
    GameObject* held = Bundle({-5, 2, 0}, {});
    held->GetComponent<Rigidbody>()->setIsKinematic(true);
    // Freezing y must cancel gravity without touching the sideways speed: 2 s at 1 unit per second
    // takes x from 8 to 10.
    GameObject* rail = Bundle({8, 2, 0}, {1, 0, 0});
    rail->GetComponent<Rigidbody>()->setConstraints(kFreezePositionY);
    Step(120);
    EXPECT_NEAR(low->transform()->position().y, 0.05f, 0.01f);
    EXPECT_NEAR(high->transform()->position().y, 0.15f, 0.02f) << "rests on the lower bundle";
    EXPECT_EQ(floating->transform()->position(), (Vector3{5, 2, 0}));
    EXPECT_EQ(held->transform()->position(), (Vector3{-5, 2, 0}));
    EXPECT_FLOAT_EQ(rail->transform()->position().y, 2.0f);
    EXPECT_NEAR(rail->transform()->position().x, 10.0f, 1e-3f);
}

TEST_F(PhysicsBodyTest, SleepingBodyWakesWhenItsSupportGoesOrItIsPushed) {
    GameObject* shelf = Thing("Shelf", {0, 0.95f, 0});
    AddBox(shelf, {1, 0.1f, 1}, false);  // top at y = 1
    GameObject* cash = Bundle({0, 1.2f, 0}, {});
    auto* rb = cash->GetComponent<Rigidbody>();
    Step(60);
    // Asserted because the wake-up below proves nothing unless the body was asleep first.
    ASSERT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(cash->transform()->position().y, 1.05f, 0.01f);
    shelf->SetActive(false);
    Step(60);
    // Being asleep again is allowed, but only down on the floor. Asleep above y = 1 would mean it
    // never noticed the missing shelf.
    EXPECT_FALSE(rb->IsSleeping() && cash->transform()->position().y > 1.0f) << "fell when the shelf went";
    EXPECT_NEAR(cash->transform()->position().y, 0.05f, 0.01f);
    Step(60);
    ASSERT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 300, 0}, ForceMode::Impulse);
    Step();
    EXPECT_GT(cash->transform()->position().y, 0.1f);
}

TEST_F(PhysicsBodyTest, BundlesThrownUpIntoEachOtherNeverHangInTheAir) {
    // Bundles thrown up one after the other from one spot, each rising into the one before as it
    // comes back down: they end up piled from the floor up (0.1 each), none left hanging above.
    std::vector<float> heights;
    std::vector<GameObject*> spray;
    for (int i = 0; i < 24; ++i) {
        // A new bundle comes every 0.15 s while one rises for about 0.5 s, so several are in the
        // air together. The sideways speed cycles through -0.1, 0 and 0.1 to vary how they meet.
        spray.push_back(Bundle({5, 2.2f, 0}, {0.1f * static_cast<float>(i % 3 - 1), 5, 0}));
        Step(9);
    }
    Step(240);
    for (GameObject* go : spray) heights.push_back(go->transform()->position().y);
    std::sort(heights.begin(), heights.end());
    EXPECT_NEAR(heights.front(), 0.05f, 0.01f);
    // With the lowest on the floor and the heights sorted, each gap may be at most about one
    // bundle's thickness. A bundle hanging above the pile leaves a larger gap.
    for (size_t i = 1; i < heights.size(); ++i) EXPECT_LT(heights[i] - heights[i - 1], 0.11f) << "gap under bundle " << i;
}

TEST_F(PhysicsBodyTest, BadMassIsRefused) {
    GameObject* cash = Bundle({0, 5, 0}, {});
    auto* rb = cash->GetComponent<Rigidbody>();
    test_support::LogCapture logs;
    rb->setMass(2);
    // Zero and negative masses each log one error and leave the earlier value of 2 in place.
    rb->setMass(0);
    rb->setMass(-1);
    EXPECT_EQ(rb->mass(), 2);
    EXPECT_EQ(logs.Count(LogType::Error), 2);
}

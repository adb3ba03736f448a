// Character controller: walls, sliding, ground, gravity.
#include <cmath>
#include <limits>

#include "physics_test_objects.h"

using namespace engine;
using namespace physics_test;

namespace {

// Each test starts with a player standing at the origin of a flat floor. The controller keeps its
// default size unless a test changes it, and the expected stops below rest on a radius of 0.5.
class PhysicsControllerTest : public test_support::WorldTest {
protected:
    PhysicsControllerTest() {
        // Centred at y = -0.5 and 1 high, so its top lies at y = 0 and a resting player reads y =
        // 0.
        GameObject* floor = Thing("Floor", {0, -0.5f, 0}, "Floor");
        AddBox(floor, {40, 1, 40}, false);
        player = Thing("Player", {0, 0, 0}, "Player");
        cc = player->AddComponent<CharacterController>();
        cc->setCenter({0, 1, 0});  // feet at the object's origin
    }
    // A solid box, not a trigger; `at` is its centre, so the near face lies half the thickness
    // closer.
    GameObject* Wall(Vector3 at, Vector3 size) {
        GameObject* w = Thing("Wall", at);
        AddBox(w, size, false);
        return w;
    }
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
};

}  // namespace

TEST_F(PhysicsControllerTest, PushedIntoAWallSlidesAlongItAndNeverPassesIt) {
    Wall({1.1f, 1.5f, 0}, {0.2f, 3, 40});  // thin wall, face at x = 1
    float lastZ = 0;
    for (int f = 0; f < 120; ++f) {
        // SimpleMove takes a speed: 120 frames at 3 a second end near z = 6, which makes a frame
        // 1/60 s.
        cc->SimpleMove({3, 0, 3});
        Step();
        Vector3 p = player->transform()->position();
        // The face at x = 1 less the radius 0.5. Checking in the loop also catches a frame that
        // dips into the wall and is pushed back out later.
        ASSERT_LE(p.x, 0.5f + 1e-3f) << "frame " << f;
        ASSERT_GE(p.z, lastZ) << "frame " << f;
        lastZ = p.z;
    }
    Vector3 p = player->transform()->position();
    EXPECT_NEAR(p.x, 0.5f, 1e-3f) << "against the wall";
    EXPECT_NEAR(p.z, 3.0f * 2.0f, 0.1f) << "the sideways part of the push is kept";
    EXPECT_NEAR(p.y, 0.0f, 0.01f) << "standing on the floor";
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(cc->collisionFlags() & kCollisionSides);
    EXPECT_NEAR(cc->velocity().z, 3.0f, 0.05f);
    EXPECT_NEAR(cc->velocity().x, 0.0f, 0.05f);
}

TEST_F(PhysicsControllerTest, ATeleportSizedMoveStillStopsAtTheWall) {
    Wall({1.1f, 1.5f, 0}, {0.2f, 3, 40});
    // Move takes a distance, not a speed. One call of 25 would clear the 0.2 thick wall if only
    // the end position were tested.
    int flags = cc->Move({25, 0, 0});
    EXPECT_NEAR(player->transform()->position().x, 0.5f, 1e-3f);
    EXPECT_TRUE(flags & kCollisionSides);
    // A corner of two walls holds it on both axes.
    Wall({0, 1.5f, 1.1f}, {40, 3, 0.2f});
    // The second wall's face is at z = 1.1 - 0.1 = 1, so both axes stop at 1 - 0.5.
    cc->Move({5, 0, 5});
    EXPECT_NEAR(player->transform()->position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(player->transform()->position().z, 0.5f, 1e-3f);
}

// A motion that is not a number moves nothing (its step count was a NaN cast to
// int); a huge finite one is cut into the usual most steps and stays finite.
TEST_F(PhysicsControllerTest, NonFiniteMotionMovesNothingAndHugeMotionStaysFinite) {
    const float nan = std::nanf("");
    // The last motion has finite parts, but its length, about 4.2e38, is beyond the largest float,
    // about 3.4e38. The 1e30 further down still fits.
    for (Vector3 motion : {Vector3{nan, 0, 0}, Vector3{0, 0, std::numeric_limits<float>::infinity()},
                           Vector3{3e38f, 0, 3e38f}}) {
        EXPECT_EQ(cc->Move(motion), kCollisionNone);
        EXPECT_EQ(player->transform()->position(), (Vector3{0, 0, 0}));
    }
    cc->Move({1e30f, 0, 0});
    const Vector3 p = player->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(PhysicsControllerTest, FallsUnderGravityLandsAndIgnoresTriggersAndItsOwnChildren) {
    player->transform()->setPosition({0, 2, 0});
    Zone("Zone", {0, 1, 0}, {3, 3, 3});  // a trigger is never in the way
    // Hangs just below the feet, at y 1.35 to 1.65 under a player at y = 2, so it would block the
    // fall if children counted as obstacles.
    GameObject* carried = Thing("Carried", {0, 1.5f, 0.3f});
    carried->transform()->SetParent(player->transform());
    AddBox(carried, {0.3f, 0.3f, 0.3f}, false);
    Step();
    // The result tells whether the player is grounded: false in mid-air here, true after landing.
    EXPECT_FALSE(cc->SimpleMove({}));
    // Read after a single SimpleMove with no speed, so being below 2 shows that this call alone
    // applies gravity.
    float prevY = player->transform()->position().y;
    for (int f = 0; f < 90; ++f) {
        cc->SimpleMove({});
        Step();
    }
    EXPECT_LT(prevY, 2.0f);
    EXPECT_NEAR(player->transform()->position().y, 0.0f, 0.01f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(cc->SimpleMove({}));
}

TEST_F(PhysicsControllerTest, BoundsFollowTheCapsuleAndInactiveMoveIsRefused) {
    cc->setRadius(0.3f);
    cc->setHeight(1.8f);
    cc->setCenter({0, 0.9f, 0});
    player->transform()->setPosition({2, 0, 3});
    // Read without a step in between, so the bounds must come from the current settings and
    // position: y runs from 0.9 - 0.9 to 0.9 + 0.9.
    Bounds b = cc->bounds();
    EXPECT_NEAR(b.min().y, 0.0f, 1e-5f);
    EXPECT_NEAR(b.max().y, 1.8f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 0.3f, 1e-5f);
    EXPECT_NEAR(b.center.x, 2.0f, 1e-5f);
    cc->setEnabled(false);
    test_support::LogCapture logs;
    EXPECT_EQ(cc->Move({1, 0, 0}), kCollisionNone);
    EXPECT_TRUE(logs.Contains("CharacterController.Move called on inactive controller 'Player'"));
    EXPECT_EQ(player->transform()->position(), (Vector3{2, 0, 3}));
}

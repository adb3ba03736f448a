// The physics-driven mover: velocity from the drag, its cap, the rejection
// and the stop on release.
#include "player/player_move.h"

#include "platform/physics/rigidbody.h"
#include "player_fixture.h"

using namespace engine;
using namespace player_test;

namespace {

// Each test starts from a fresh scene of UI objects, ground and one Ball, and reads the outcome
// from the Ball's Rigidbody after pointer events sent through Press, MoveTo and Release.
class PlayerMoveTest : public PlayerTest {
public:
    void SetUp() override {
        // These settings fix the numbers below: velocity is drag x 2 / 10, so a drag of 50 gives
        // 10 and the limit of 100 caps the speed at 20.
        LoadScene(UiObjects() + "," + GroundObject() + R"(, {"name": "Ball", "position": [0, 0.5, 0], "components": [
            {"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody"},
            {"type": "PlayerMove", "distanceLimit": 100, "swipeSensitivity": 2, "swipeRejetion": 10}]})");
        body = Get<Rigidbody>("Ball");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use body
        // without a null check.
        ASSERT_NE(body, nullptr);
    }
    Rigidbody* body = nullptr;
};

}  // namespace

TEST_F(PlayerMoveTest, TheDragSetsTheVelocityCappedAtTheDistanceLimit) {
    struct Case {
        Vector2 drag;
        Vector3 velocity;  // (d.x, 0, d.y) x 2 / 10, capped at length 100 x 2 / 10
    } cases[] = {{{0, 50}, {0, 0, 10}}, {{30, -40}, {6, 0, -8}}, {{300, 0}, {20, 0, 0}},
                 {{0, -400}, {0, 0, -20}}, {{5, 0}, {0, 0, 0}}};
    // The formula alone would give the last row a speed of 1, yet zero is expected: its drag of 5
    // is below the swipeRejetion of 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drag.x) + "," + std::to_string(c.drag.y));
        Press(kOffUI);
        MoveTo(kOffUI + c.drag);
        // Read before the next frame's physics step acts on it.
        EXPECT_NEAR(body->velocity().x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f);
        EXPECT_NEAR(body->velocity().z, c.velocity.z, 1e-4f);
        // A zero velocity has no direction to normalize, so facing is compared just for the rows
        // that move.
        if (c.velocity.sqrMagnitude() > 0) {
            const Vector3 facing = GameObject::Find("Ball")->transform()->forward();
            EXPECT_NEAR(facing.x, c.velocity.normalized().x, 1e-3f);
            EXPECT_NEAR(facing.z, c.velocity.normalized().z, 1e-3f);
        }
        // Releasing where the drag ended also returns the body to rest before the next row presses
        // again.
        Release(kOffUI + c.drag);
        EXPECT_EQ(body->velocity(), Vector3{}) << "released: stopped";
    }
}

TEST_F(PlayerMoveTest, APressOnAButtonDoesNotPushTheBody) {
    Press(kOnButton);
    // From a point off the UI this drag of 300 would reach the cap of 20 along z; begun on the
    // button it must leave z at 0.
    MoveTo(kOnButton + Vector2{0, 300});
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-4f);
    Release(kOnButton + Vector2{0, 300});
}

// The automatic door, camera-facing objects and smoke on enable.
#include "customers/auto_door.h"
#include "customers/instantiate_smoke.h"
#include "customers/look_at_camera.h"
#include "customers_fixture.h"
#include "floor/player.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"

using namespace engine;
using namespace customers_test;

namespace {

// A door at z = 10: its trigger is 4 wide and 1 deep (half-depth 0.5).
std::string Door() {
    // The trigger covers x -2 to 2 and z 9.5 to 10.5, with its base on the ground. The animator
    // sits on the child Leaf, so tests read the Open flag there and not on the door itself.
    return R"({"name": "Door", "id": "Door", "position": [0, 0, 10], "components": [
        {"type": "AutoDoor", "animator": "#Leaf"},
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 1], "center": [0, 1.5, 0]}],
      "children": [{"name": "Leaf", "id": "Leaf", "components": [
        {"type": "Animator", "controller": "Door", "parameters": [{"name": "Open", "type": "Bool"}]}]}]})";
}

// A walker standing well away from the door: tagged, with a kinematic body.
std::string Walker(const std::string& name, const std::string& tag, float x, float z) {
    // Being kinematic and free of gravity, the body stays exactly where a test puts it. With
    // radius 0.3, walkers at x -1 and 1 both fit inside the door's trigger without touching each
    // other.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + F(x) + ",0," + F(z) +
           R"(], "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}]})";
}

// The player: a character controller 0.8 deep (radius 0.4).
std::string PlayerObject(float z) {
    return R"({"name": "Player", "tag": "Player", "position": [1, 0, )" + F(z) + R"(], "components": [
        {"type": "Player"}, {"type": "CharacterController", "radius": 0.4, "height": 2, "center": [0, 1, 0]}]})";
}

class DoorsAndSceneryTest : public CustomersTest {
protected:
    Animator* Leaf() { return GameObject::Find("Leaf")->GetComponent<Animator>(); }
    // Changes only z, so each walker keeps its own lane. The door reacts during the next Step, not
    // at the call.
    void Put(const std::string& name, float z) {
        Transform* t = GameObject::Find(name)->transform();
        t->setPosition({t->position().x, t->position().y, z});
    }
};

}  // namespace

// Pins down that the door keeps no count of who is inside: one customer leaving closes it even
// while another remains, and the next one to enter opens it again.
TEST_F(DoorsAndSceneryTest, AnyCustomerLeavingClosesTheDoor) {
    LoadShop(Door() + "," + Walker("A", "Customer", -1, 0) + "," + Walker("B", "Customer", 1, 0) + "," +
             Walker("Other", "Untagged", 0, 0));
    Step(1, kStep);
    // The untagged walker goes in first, while the door is still closed, so a wrong reaction to it
    // could not be hidden by a customer's.
    Put("Other", 10);
    Step(1, kStep);
    EXPECT_FALSE(Leaf()->GetBool("Open")) << "only customers open it";
    Put("A", 10);
    Step(1, kStep);
    EXPECT_TRUE(Leaf()->GetBool("Open"));
    Put("B", 10);
    Step(1, kStep);
    EXPECT_TRUE(Leaf()->GetBool("Open"));
    Put("A", 0);
    Step(1, kStep);
    EXPECT_FALSE(Leaf()->GetBool("Open")) << "closed although B is still inside";
    Put("A", 10);
    Step(1, kStep);
    EXPECT_TRUE(Leaf()->GetBool("Open"));
}

struct PushCase {
    float from;  // z the player walks in at
};

class DoorPush : public DoorsAndSceneryTest, public ::testing::WithParamInterface<PushCase> {};

// Whichever side the player comes from, the result is the same: its front face touches the door's
// near face, at 10 - 0.5 - 0.4 = 9.1, and x is left alone.
TEST_P(DoorPush, ThePlayerIsPutOnTheDoorsMinusZSide) {
    LoadShop(Door() + "," + PlayerObject(0));
    Step(1, kStep);
    ASSERT_NE(GameManager::Instance()->Player(), nullptr);
    Transform* player = GameObject::Find("Player")->transform();
    player->setPosition({1, 0, GetParam().from});
    Step(1, kStep);
    // Door at 10, half-depth 0.5; the player's half-depth is 0.4.
    EXPECT_NEAR(player->position().z, 10 - 0.5f - 0.4f, 1e-4f);
    EXPECT_NEAR(player->position().x, 1, 1e-4f);
    // Pressing on into the door, it is held there.
    player->setPosition({1, 0, 9.5f});
    // At z 9.5 the player would reach to 9.9, past the near face at 9.5, so it is set back to 9.1
    // again.
    Step(1, kStep);
    EXPECT_NEAR(player->position().z, 9.1f, 1e-4f);
    // Walking away ends the push: the player moves freely.
    player->setPosition({1, 0, 5});
    // The second step would reveal a push that goes on after the player has left the trigger.
    Step(2, kStep);
    EXPECT_NEAR(player->position().z, 5, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sides, DoorPush, ::testing::Values(PushCase{9.3f}, PushCase{10.6f}));

// Puff is an inactive template. Each activation of Show adds one more copy and earlier copies
// stay, so three rounds leave three.
TEST_F(DoorsAndSceneryTest, SmokeAppearsOnEveryEnable) {
    LoadShop(R"({"name": "Machine", "children": [
        {"name": "Show", "id": "Show", "active": false, "components": [{"type": "InstantiateSmoke", "smokeTf": "#Puff"}]},
        {"name": "Puff", "id": "Puff", "active": false, "position": [2, 1, 3]}]})");
    Step(1, kStep);
    // Show starts inactive, so it is reached through its active parent.
    GameObject* show = GameObject::Find("Machine")->transform()->Find("Show")->gameObject();
    for (int i = 0; i < 3; ++i) {
        show->SetActive(true);
        Step(1, kStep);
        show->SetActive(false);
        Step(1, kStep);
    }
    int copies = 0;
    for (GameObject* go : World::Current()->objects())
        if (go && go->name() == "Puff (Clone)") {
            ++copies;
            EXPECT_TRUE(go->activeSelf());
            // The copy hangs beside Show and not under it; as a child it would vanish whenever
            // Show is switched off.
            EXPECT_EQ(go->transform()->parent(), show->transform()->parent());
            EXPECT_TRUE(Near(go->transform()->position(), {2, 1, 3}));
        }
    EXPECT_EQ(copies, 3);
}

TEST_F(DoorsAndSceneryTest, LookAtCameraFollowsOnlyWhenToldTo) {
    LoadShop(R"({"name": "Main Camera", "tag": "MainCamera", "rotation": [50, 0, 0], "components": [{"type": "Camera"}]},
        {"name": "Once", "components": [{"type": "LookAtCamera"}]},
        {"name": "Always", "components": [{"type": "LookAtCamera", "updateAlways": true}]})");
    Step(1, kStep);
    Transform* cam = GameObject::Find("Main Camera")->transform();
    Transform* once = GameObject::Find("Once")->transform();
    Transform* always = GameObject::Find("Always")->transform();
    // Held by value, so it still has the old rotation after the camera turns.
    Quaternion first = cam->rotation();
    EXPECT_LT(Quaternion::Angle(once->rotation(), first), 0.01f);
    // The turn is far larger than the 0.01 tolerance, so an object that followed and one that did
    // not cannot be confused.
    cam->setRotation(Quaternion::Euler(30, 45, 0));
    Step(1, kStep);
    EXPECT_LT(Quaternion::Angle(once->rotation(), first), 0.01f) << "kept what it took when enabled";
    EXPECT_LT(Quaternion::Angle(always->rotation(), cam->rotation()), 0.01f);
}

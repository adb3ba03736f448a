// World queries (sphere overlap, ray cast) and settings from scene files.
#include "physics_test_objects.h"

using namespace engine;
using namespace physics_test;

namespace {

class PhysicsQueryTest : public test_support::WorldTest {};

// Keeps the order of the query's result. The expected lists below are compared unsorted, so they
// also pin that order, which matches the order in which the objects were created.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> n;
    for (Collider* c : cs) n.push_back(c->name());
    return n;
}

}  // namespace

TEST_F(PhysicsQueryTest, OverlapSphereFindsShapesNowWithLayersAndTriggers) {
    GameObject* a = Thing("A", {2, 0, 0});
    AddBox(a, {1, 1, 1}, false);              // face at x = 1.5
    GameObject* b = Zone("B", {0, 0, 3}, {1, 1, 1});  // trigger
    // Its surface comes nearest to the origin at z = -2.5 + 0.5 = -2.
    GameObject* c = Thing("C", {0, 0, -2.5f});
    c->AddComponent<SphereCollider>()->setRadius(0.5f);
    c->setLayer(6);
    GameObject* off = Thing("Off", {0, 0, 0});
    // Sits right on the query centre, so it would show up in each query around the origin if
    // disabled colliders were not passed over.
    AddBox(off, {1, 1, 1}, false)->setEnabled(false);
    // The box spans 1.15 to 1.65 on x and y. Its near corner is 1.15 * 1.414 = 1.63 from the
    // origin, outside a radius of 1.5 but inside 2.5.
    GameObject* corner = Thing("Corner", {1.4f, 1.4f, 0});  // bounds within reach, box corner not
    AddBox(corner, {0.5f, 0.5f, 0.5f}, false);

    // A's face lies exactly at the radius, so this also shows that touching counts.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.5f)), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.5f)), (std::vector<std::string>{"A", "B", "C", "Corner"}));
    // The mask has one bit per layer; clearing bit 6 drops C and keeps the rest.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.5f, ~(1 << 6))), (std::vector<std::string>{"A", "B", "Corner"}));
    // C's surface is exactly 2 away, so it is found by touch alone.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.0f, 1 << 6)), (std::vector<std::string>{"C"}));
    // Moved since the last step: found where it is now.
    b->transform()->setPosition({0, 0, 20});
    // No step runs between the move and this query, so a query that relied on positions from the
    // last step would miss B.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 20}, 0.1f)), (std::vector<std::string>{"B"}));
    (void)off;
}

TEST_F(PhysicsQueryTest, RaycastHitsTheNearestAllowedCollider) {
    // The near faces along the ray are at z = 2.5 for this trigger, 5.5 for Far and 8.5 for Wall,
    // so each filter below uncovers the next one.
    GameObject* near = Zone("Near", {0, 0, 3}, {1, 1, 1});
    GameObject* far = Thing("Far", {0, 0, 6});
    AddBox(far, {1, 1, 1}, false);
    GameObject* wall = Thing("Wall", {0, 0, 9});
    AddBox(wall, {4, 4, 1}, false);
    wall->setLayer(3);
    RaycastHit hit;
    // With the default arguments triggers can be hit too.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    // The last argument shuts triggers out, and the ray goes on through Near to Far.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, INFINITY, Physics::AllLayers, false));
    EXPECT_EQ(hit.collider->name(), "Far");
    // Only layer 3 is let through, so the two closer boxes don't block the wall.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 100, 1 << 3));
    EXPECT_EQ(hit.collider->name(), "Wall");
    // The nearest face is at 2.5, beyond the limit of 2.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 2.0f));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 1, 0}}, hit));
    (void)near;
}

TEST_F(PhysicsQueryTest, SceneFilesSetColliderBodyAndControllerSettings) {
    WriteResource("scenes/Physics.json", R"({"objects": [
        {"name": "Zone", "tag": "InputArea", "components": [
            {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 4]}]},
        {"name": "Cash", "components": [
            {"type": "SphereCollider", "radius": 0.2},
            {"type": "CapsuleCollider", "radius": 0.1, "height": 0.6, "direction": 2, "isTrigger": true},
            {"type": "Rigidbody", "mass": 2.5, "drag": 0.1, "useGravity": false, "isKinematic": true,
             "constraints": 112}]},
        {"name": "Player", "components": [
            {"type": "CharacterController", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0], "slopeLimit": 50}]}
    ]})");
    // Must exist before the scene loads, or errors logged during loading would go uncounted.
    test_support::LogCapture logs;
    Scene s = SceneManager::LoadScene("Physics");
    ASSERT_TRUE(s.isLoaded());
    EXPECT_EQ(logs.Count(LogType::Error), 0);
    auto* box = GameObject::Find("Zone")->GetComponent<BoxCollider>();
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->center(), (Vector3{0, 1, 0}));
    EXPECT_EQ(box->size(), (Vector3{2, 2, 4}));
    // The object stands at the origin, so the top corner is the centre (0, 1, 0) plus half the
    // size, (1, 1, 2).
    EXPECT_EQ(box->bounds().max(), (Vector3{1, 2, 2}));
    GameObject* cash = GameObject::Find("Cash");
    EXPECT_FLOAT_EQ(cash->GetComponent<SphereCollider>()->radius(), 0.2f);
    auto* cap = cash->GetComponent<CapsuleCollider>();
    EXPECT_EQ(cap->direction(), 2);
    // Direction 2 lays the capsule along z, so its reach there is half the height: 0.6 / 2 = 0.3.
    EXPECT_NEAR(cap->bounds().extents.z, 0.3f, 1e-5f);
    auto* rb = cash->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
    EXPECT_FLOAT_EQ(rb->drag(), 0.1f);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_TRUE(rb->isKinematic());
    // The number 112 in the file has to keep matching this constant, as scene files store the raw
    // value.
    EXPECT_EQ(rb->constraints(), kFreezeRotation);
    // The body comes after both colliders in the file, yet the capsule must still end up joined to
    // it.
    EXPECT_EQ(cap->attachedRigidbody(), rb);
    auto* cc = GameObject::Find("Player")->GetComponent<CharacterController>();
    EXPECT_FLOAT_EQ(cc->radius(), 0.3f);
    EXPECT_FLOAT_EQ(cc->height(), 1.8f);
    EXPECT_FLOAT_EQ(cc->slopeLimit(), 50.0f);
    // One box, Cash's sphere and capsule, and the character controller, which counts as a collider
    // itself.
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().colliderCount(), 4);
}

TEST_F(PhysicsQueryTest, CopiesOfTemplatesCarryTheirCollidersAndBodies) {
    GameObject* tpl = GameObject::CreateInactive("Bundle");
    AddBox(tpl, {0.4f, 0.1f, 0.2f}, true);
    tpl->AddComponent<Rigidbody>()->setMass(3);
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().colliderCount(), 0) << "an inactive template takes no part";
    GameObject* copy = Instantiate(tpl, Vector3{4, 0, 0}, Quaternion::identity());
    // The copy is switched on before counting. The template stays inactive, so the count becomes 1
    // and not 2.
    copy->SetActive(true);
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().colliderCount(), 1);
    EXPECT_TRUE(copy->GetComponent<BoxCollider>()->isTrigger());
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size(), (Vector3{0.4f, 0.1f, 0.2f}));
    EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody>()->mass(), 3.0f);
    // Found at the position given to Instantiate, without a step in between.
    EXPECT_EQ(Names(Physics::OverlapSphere({4, 0, 0}, 0.1f)), (std::vector<std::string>{"Bundle (Clone)"}));
}

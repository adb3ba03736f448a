/*
 * Builds small object trees to check two helpers: the mass sum over an object and its descendants,
 * and the search for tagged objects within a distance and a viewing angle. The fixture's factories
 * place the objects; the expected lists are compared in order, so the order of results counts as
 * well as their content.
 */
#include "foundation/physics_helper.h"

#include "foundation/transform_helper.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class PhysicsHelperTest : public test_support::WorldTest {
protected:
    static GameObject* Make(const char* name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        // The false keeps the child's local placement instead of its world position.
        if (parent) go->transform()->SetParent(parent, false);
        return go;
    }
    static GameObject* Tagged(const char* tag, const Vector3& at) {
        GameObject* go = GameObject::Create(tag);
        go->setTag(tag);
        go->transform()->setPosition(at);
        // A small radius, so that the distance and angle of the centre decide whether an object is
        // found.
        go->AddComponent<SphereCollider>()->setRadius(0.1f);
        return go;
    }
};

TEST_F(PhysicsHelperTest, TotalMassOfTheObjectAndItsDescendants) {
    GameObject* root = Make("root");
    root->AddComponent<Rigidbody>()->setMass(2);
    GameObject* child = Make("child", root->transform());
    GameObject* grandChild = Make("grand", child->transform());
    grandChild->AddComponent<Rigidbody>()->setMass(0.5f);
    EXPECT_FLOAT_EQ(KX::PhysicsHelper::GetTotalMass(root), 2.5f);
    // The child has no Rigidbody and adds nothing itself, but the sum must still pass through it
    // to reach the 0.5 below.
    EXPECT_FLOAT_EQ(KX::PhysicsHelper::GetTotalMass(child), 0.5f);
    EXPECT_FLOAT_EQ(KX::PhysicsHelper::GetTotalMass(Make("empty")), 0.0f);
    EXPECT_FLOAT_EQ(KX::PhysicsHelper::GetTotalMass(nullptr), 0.0f);
}

TEST_F(PhysicsHelperTest, CalculateAroundObjectKeepsTaggedObjectsInTheCone) {
    GameObject* self = Make("self");  // at the origin, facing +z
    GameObject* ahead = Tagged("Customer", {0, 0, 2});
    GameObject* side = Tagged("Customer", {2, 0, 0.5f});  // ~76 degrees off forward
    Tagged("Customer", {0, 0, -2});                      // behind
    Tagged("Customer", {0, 0, 5});                       // too far
    GameObject* item = Tagged("CollectableItem", {0.5f, 0, 2});
    // Near and straight ahead, so its tag alone keeps it out.
    Tagged("Untagged", {0, 0, 1});

    // The angle is the full width of the cone: 90 allows 45 degrees to each side, which drops the
    // object at 76. With 170 below, the half is 85 and it is found.
    auto found = KX::TransformHelper::CalculateAroundObject(self->transform(), 3, 90, {"Customer", "CollectableItem"});
    EXPECT_EQ(found, (std::vector<GameObject*>{ahead, item}));

    auto wide = KX::TransformHelper::CalculateAroundObject(self->transform(), 3, 170, {"Customer"});
    EXPECT_EQ(wide, (std::vector<GameObject*>{ahead, side}));

    auto twice = KX::TransformHelper::CalculateAroundObject(self->transform(), 3, 90, {"Customer", "Customer"});
    EXPECT_EQ(twice, (std::vector<GameObject*>{ahead, ahead})) << "listed once per matching tag";
    EXPECT_TRUE(KX::TransformHelper::CalculateAroundObject(nullptr, 3, 90, {"Customer"}).empty());
}

}  // namespace

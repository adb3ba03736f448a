// Helpers on the real laundry level and among people: they keep off walls,
// desks and machines, and never stand in the player's way.
#include <algorithm>
#include <cmath>

#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "support/staff_fixture.h"

using namespace engine;
using namespace staff_test;

namespace {

class StaffLevelTest : public StaffTest {};

// How far the point p (on the ground) lies inside the box b, seen from above; <= 0 outside.
float DepthInside(const Bounds& b, const Vector3& p) {
    const float dx = b.extents.x - std::fabs(p.x - b.center.x);
    const float dz = b.extents.z - std::fabs(p.z - b.center.z);
    return std::min(dx, dz);
}

}  // namespace

TEST_F(StaffLevelTest, HelpersNeverWalkThroughWallsDesksOrMachines) {
    Resources::SetRoot(LAUNDRY_ASSETS_DIR);
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").isLoaded());
    TheRoster()->workerCount = 3;  // before the roster's Start, as a scene value
    // Everything solid that stands still: walls, desks, machine bodies (not the floor, nor what moves).
    std::vector<Bounds> obstacles;
    for (Collider* c : FindObjectsOfType<Collider>())
        if (!c->isTrigger() && !c->CompareTag("Floor") && !c->attachedRigidbody() &&
            !dynamic_cast<CharacterController*>(c))
            obstacles.push_back(c->bounds());
    ASSERT_GE(obstacles.size(), 10u) << "five walls, two desks, two machines, the HR desk";

    const float dt = 1.0f / 30;
    int delivered = 0;
    for (int frame = 0; frame < static_cast<int>(120 / dt); ++frame) {
        Step(1, dt);
        for (const auto& ref : TheRoster()->HelpersList()) {
            Helper* h = ref.get();
            ASSERT_NE(h, nullptr);
            const Vector3 p = h->transform()->position();
            for (const Bounds& b : obstacles)
                ASSERT_LE(DepthInside(b, p), 0.05f) << h->name() << " inside an obstacle at " << p.x << ", " << p.z
                                                    << " after " << frame * dt << " s";
        }
    }
    for (auto* pick : FindObjectsOfType<NewCounterProducer>()) delivered += pick->CashThrown() > 0;
    EXPECT_GT(delivered, 0) << "the helpers served while they walked";
}

TEST_F(StaffLevelTest, ThePlayerWalksThroughAStandingHelper) {
    LoadStaffShop(HelperObject("Bob", {0, 0, 0}));
    Helper* bob = GetHelper("Bob");
    Step(4, customers_test::kStep);
    ASSERT_FLOAT_EQ(bob->Agent()->velocity().magnitude(), 0.0f) << "nothing to do: it stands";
    GameObject* player = GameObject::Create("Player");
    player->setTag("Player");
    player->transform()->setPosition({0, 0, -3});
    auto* controller = player->AddComponent<CharacterController>();
    for (int i = 0; i < 60; ++i) {
        controller->SimpleMove({0, 0, 4});
        Step(1, 1.0f / 30);
    }
    EXPECT_GT(player->transform()->position().z, 3.0f) << "held up at the helper";
}

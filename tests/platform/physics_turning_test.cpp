// Triggers that turn in place (spinning pick-ups) and movers among them: every step's trigger pairs,
// sphere queries and rays must be what the exact shapes give, checked against brute force over all
// colliders. The physics keeps such triggers' shapes lazily and finds pair candidates from fat boxes,
// so this is where a missed or invented contact would show.
#include <cmath>
#include <set>
#include <utility>

#include "physics_test_objects.h"
#include "platform/physics/overlap.h"
#include "platform/physics/ray_cast.h"

using namespace engine;
using namespace physics_test;

namespace {

using Pair = std::pair<std::string, std::string>;  // (self, other): both sides are reported

// Keeps the set of pairs in contact from the enter and exit reports.
class PairTracker : public Component {
    ENGINE_COMPONENT(PairTracker)
public:
    static std::set<Pair>& Touching() {
        static std::set<Pair> s;
        return s;
    }
    void OnTriggerEnter(Collider& other) override { EXPECT_TRUE(Touching().insert({name(), other.name()}).second); }
    void OnTriggerExit(Collider& other) override { EXPECT_EQ(Touching().erase({name(), other.name()}), 1u); }
};

bool BoundsTouch(const Bounds& a, const Bounds& b) {
    const Vector3 an = a.min(), ax = a.max(), bn = b.min(), bx = b.max();
    return an.x <= bx.x && ax.x >= bn.x && an.y <= bx.y && ax.y >= bn.y && an.z <= bx.z && ax.z >= bn.z;
}

class PhysicsTurningTest : public test_support::WorldTest {
protected:
    PhysicsTurningTest() { PairTracker::Touching().clear(); }

    GameObject* Make(const std::string& name, const Vector3& at, bool body) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        go->AddComponent<PairTracker>();
        if (body) go->AddComponent<Rigidbody>()->setIsKinematic(true);
        all.push_back(go);
        return go;
    }

    // Every pair of trigger colliders on different objects, one side with a body, whose bounds touch
    // and whose exact shapes overlap: what the step must have reported by now.
    std::set<Pair> Expected() const {
        std::set<Pair> out;
        for (GameObject* a : all)
            for (GameObject* b : all) {
                if (a == b || (!a->GetComponent<Rigidbody>() && !b->GetComponent<Rigidbody>())) continue;
                const Collider* ca = a->GetComponent<Collider>();
                const Collider* cb = b->GetComponent<Collider>();
                if (BoundsTouch(ca->bounds(), cb->bounds()) && Overlaps(ca->worldShape(), cb->worldShape()))
                    out.insert({a->name(), b->name()});
            }
        return out;
    }

    std::vector<GameObject*> all;
};

}  // namespace

ENGINE_REGISTER_COMPONENT(PairTracker);

TEST_F(PhysicsTurningTest, SpinningTriggersPairQueryAndHitExactlyAsTheirShapes) {
    // A row of long bundles that sweep into each other as they turn, some without a body, and thin
    // spheres (whose turn changes nothing) between them.
    std::vector<GameObject*> spinners;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = Make("spin" + std::to_string(i), {0.8f * static_cast<float>(i), 0.2f, 0.0f}, i % 4 != 3);
        go->transform()->setRotation(Quaternion::Euler(90.0f, 7.0f * static_cast<float>(i), 0.0f));
        if (i % 5 == 4) {
            auto* s = go->AddComponent<SphereCollider>();
            s->setRadius(0.3f);
            s->setIsTrigger(true);
        } else {
            AddBox(go, {1.0f, 0.25f, 0.1f}, true);
        }
        spinners.push_back(go);
    }
    // A sensor walking along the row and back, and a bundle that is teleported now and then.
    GameObject* walker = Make("walker", {-1.5f, 0.3f, 0.6f}, true);
    auto* sensor = walker->AddComponent<SphereCollider>();
    sensor->setRadius(0.45f);
    sensor->setIsTrigger(true);

    std::set<Pair> seen;
    int queries = 0, hits = 0;
    for (int frame = 0; frame < 360; ++frame) {
        for (size_t i = 0; i < spinners.size(); ++i) {
            Transform* t = spinners[i]->transform();
            t->setRotation(Quaternion::Euler(0.0f, 2.0f + static_cast<float>(i % 3) * 1.5f, 0.0f) * t->rotation());
        }
        const float x = -1.5f + 11.0f * (0.5f - 0.5f * std::cos(static_cast<float>(frame) * 0.035f));
        walker->transform()->setPosition({x, 0.3f, 0.6f - 0.5f * std::sin(static_cast<float>(frame) * 0.05f)});
        if (frame % 45 == 20) {
            Transform* t = spinners[static_cast<size_t>(frame / 45) % spinners.size()]->transform();
            const Vector3 p = t->position();
            t->setPosition({p.x, p.y, p.z > 0.0f ? 0.0f : 0.15f});
        }
        Step();
        const std::set<Pair> expected = Expected();
        ASSERT_EQ(PairTracker::Touching(), expected) << "frame " << frame;
        seen.insert(expected.begin(), expected.end());

        // A sphere query and a ray across the row, against every collider by hand.
        const Vector3 centre{0.8f * static_cast<float>(frame % 12), 0.2f, 0.35f};
        const std::vector<Collider*> found = Physics::OverlapSphere(centre, 0.4f);
        std::set<std::string> got, want;
        for (Collider* c : found) got.insert(c->name());
        const Shape probe = Shape::Of(SphereShape{centre, 0.4f});
        for (GameObject* go : all)
            if (Overlaps(probe, go->GetComponent<Collider>()->worldShape())) want.insert(go->name());
        EXPECT_EQ(got, want) << "frame " << frame;
        queries += !want.empty();

        const Ray ray{{-1.0f, 0.2f, 0.3f - 0.01f * static_cast<float>(frame % 50)}, {1.0f, 0.0f, 0.0f}};
        RaycastHit hit;
        const bool any = Physics::Raycast(ray, hit, 20.0f);
        float best = 20.0f;
        std::string nearest;
        for (GameObject* go : all) {
            RaycastHit h;
            if (Raycast(ray, go->GetComponent<Collider>()->worldShape(), best, &h) && h.distance < best) {
                best = h.distance;
                nearest = go->name();
            }
        }
        ASSERT_EQ(any, !nearest.empty()) << "frame " << frame;
        if (any) {
            EXPECT_EQ(hit.collider->name(), nearest) << "frame " << frame;
            EXPECT_FLOAT_EQ(hit.distance, best) << "frame " << frame;
            ++hits;
        }
    }
    // The scene really exercised the cases: neighbours touching, the walker meeting bundles.
    int spinPairs = 0, walkerPairs = 0;
    for (const Pair& p : seen) {
        spinPairs += p.first.rfind("spin", 0) == 0 && p.second.rfind("spin", 0) == 0;
        walkerPairs += p.first == "walker";
    }
    EXPECT_GT(spinPairs, 6);
    EXPECT_GT(walkerPairs, 6);
    EXPECT_GT(queries, 100);
    EXPECT_GT(hits, 100);
}

TEST_F(PhysicsTurningTest, DensePileUnderAHolderWithMoversPassingPairsExactlyAsTheShapes) {
    // Bundles dropped on one spot, as an uncollected pile ends up: small spinning trigger cubes under
    // a holder object (so no root turns), most deep in each other, a few near the edge of touching,
    // and one lying still; sensors and a solid-less walker pass through, one bundle leaves.
    GameObject* holder = GameObject::Create("Holder");
    std::vector<GameObject*> pile;
    for (int i = 0; i < 40; ++i) {
        const float a = 2.39996f * static_cast<float>(i), r = 0.006f * static_cast<float>(i);
        GameObject* go = Make("cash" + std::to_string(i), {r * std::cos(a), 0.2f, r * std::sin(a)}, true);
        go->transform()->SetParent(holder->transform(), true);
        go->transform()->setRotation(Quaternion::Euler(90.0f, 11.0f * static_cast<float>(i), 0.0f));
        AddBox(go, {0.16f, 0.16f, 0.16f}, true);
        pile.push_back(go);
    }
    std::vector<GameObject*> walkers;
    for (int w = 0; w < 3; ++w) {
        GameObject* go = Make("walker" + std::to_string(w), {-2.0f, 0.3f, 0.1f * static_cast<float>(w)}, w != 2);
        auto* s = go->AddComponent<SphereCollider>();
        s->setRadius(0.2f + 0.1f * static_cast<float>(w));
        s->setIsTrigger(true);
        walkers.push_back(go);
    }
    int deepPairs = 0;
    for (int frame = 0; frame < 240; ++frame) {
        for (size_t i = 1; i < pile.size(); ++i) {
            Transform* t = pile[i]->transform();
            t->setRotation(Quaternion::Euler(0.0f, 3.0f, 0.0f) * t->rotation());
        }
        for (size_t w = 0; w < walkers.size(); ++w) {
            const float x = 1.8f * std::sin(static_cast<float>(frame) * (0.03f + 0.01f * static_cast<float>(w)));
            walkers[w]->transform()->setPosition({x, 0.3f, 0.15f * std::cos(static_cast<float>(frame) * 0.07f)});
        }
        if (frame == 120) pile[7]->transform()->setPosition({3.0f, 0.2f, 0.0f});
        Step();
        const std::set<Pair> expected = Expected();
        ASSERT_EQ(PairTracker::Touching(), expected) << "frame " << frame;
        ASSERT_EQ(world.GetSystem<PhysicsWorld>().pairCount() * 2, static_cast<int>(expected.size())) << "frame " << frame;
        if (frame == 0)
            for (const Pair& p : expected) deepPairs += p.first.rfind("cash", 0) == 0 && p.second.rfind("cash", 0) == 0;
    }
    EXPECT_GT(deepPairs, 400) << "the pile really is dense";
}

// Cached world values of a Transform: after any change to a node, every node
// of the hierarchy reports the bits the uncached formula gives.
#include <cstring>
#include <functional>
#include <string>

#include "support/world_fixture.h"

using namespace engine;

namespace {

// The uncached formulas, walked up the hierarchy every time.
Matrix4x4 FreshMatrix(const Transform* t) {
    // The parent's full matrix stands on the left, so the product is built from the root down.
    // Float multiplication is not associative, and grouping the same factors differently could
    // change the last bits.
    Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? FreshMatrix(t->parent()) * m : m;
}
Quaternion FreshRotation(const Transform* t) {
    // Normalizes after each parent product, while a root returns its local rotation untouched.
    // Normalizing once at the end could give other bits.
    return t->parent() ? (FreshRotation(t->parent()) * t->localRotation()).normalized() : t->localRotation();
}

// Stricter than comparing floats: 0.0 and -0.0 count as different, and a difference in the last
// bit fails.
bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// The members are public because the change lambdas reach them through a TransformCacheTest&, and
// a derived test may not use protected members through a reference to its base.
class TransformCacheTest : public test_support::WorldTest {
public:
    // root -> a -> b -> c, with d a second child of a; `other` a separate root.
    // Each call builds a fresh set in the same world.
    Transform *root, *a, *b, *c, *d, *other;
    void Build() {
        auto make = [](const char* n, Vector3 p, Vector3 e, Vector3 s) {
            Transform* t = GameObject::Create(n)->transform();
            t->setLocalPosition(p);
            t->setLocalEulerAngles(e);
            t->setLocalScale(s);
            return t;
        };
        root = make("root", {1, 2, 3}, {0, 30, 0}, {1, 1, 1});
        a = make("a", {0.5f, 0, 2}, {10, 0, 5}, {2, 2, 2});
        b = make("b", {0, 1.25f, 0}, {0, 45, 0}, {1, 0.5f, 1});
        c = make("c", {0.3f, 0.1f, -0.7f}, {5, 5, 5}, {1, 1, 1});
        d = make("d", {-1, 0, 0}, {0, 0, 90}, {1, 1, 1});
        other = make("other", {10, 0, 0}, {0, 90, 0}, {3, 3, 3});
        // Passing false keeps the local values given above, so each node's world values come from
        // combining them with its parents'.
        a->SetParent(root, false);
        b->SetParent(a, false);
        c->SetParent(b, false);
        d->SetParent(a, false);
    }
    // Reads the world values so that they are cached before a change. Without this, a missed
    // invalidation could go unnoticed because the first read would compute the value anew.
    void WarmAll() {
        for (Transform* t : {root, a, b, c, d, other}) {
            (void)t->position();
            (void)t->rotation();
            (void)t->worldToLocalMatrix();
        }
    }
    void ExpectFresh(const std::string& what) {
        for (Transform* t : {root, a, b, c, d, other}) {
            SCOPED_TRACE(what + ", node " + t->gameObject()->name());
            const Matrix4x4 m = FreshMatrix(t);
            // The expected inverse is taken from the whole world matrix. Multiplying the inverses
            // of the local matrices would round differently.
            const Matrix4x4 inv = m.inverse();
            const Quaternion q = FreshRotation(t);
            // A child's position is its local position put through the parent's matrix, and a
            // root's is the local position itself. Both follow the same arithmetic that position()
            // is held to.
            const Vector3 p = t->parent() ? FreshMatrix(t->parent()).MultiplyPoint3x4(t->localPosition())
                                          : t->localPosition();
            EXPECT_TRUE(SameBits(t->localToWorldMatrix().m, m.m, sizeof m.m));
            EXPECT_TRUE(SameBits(t->worldToLocalMatrix().m, inv.m, sizeof inv.m));
            const Quaternion tq = t->rotation();
            EXPECT_TRUE(SameBits(&tq, &q, sizeof q));
            const Vector3 tp = t->position();
            EXPECT_TRUE(SameBits(&tp, &p, sizeof p));
        }
    }
};

}  // namespace

TEST_F(TransformCacheTest, EveryChangeReachesTheCachedValuesOfTheSubtree) {
    struct Case {
        const char* name;
        std::function<void(TransformCacheTest&)> change;
    };
    // Expected values are recomputed from the local values each change leaves behind, so no case
    // needs numbers of its own. What is tested is that caches agree with the locals, not where a
    // setter such as setPosition ends up.
    const Case cases[] = {
        {"root local position", [](auto& f) { f.root->setLocalPosition({4, 5, 6}); }},
        {"root local rotation", [](auto& f) { f.root->setLocalRotation(Quaternion::Euler(0, 80, 0)); }},
        {"root local euler", [](auto& f) { f.root->setLocalEulerAngles({20, 0, 0}); }},
        {"root local scale", [](auto& f) { f.root->setLocalScale({1, 3, 1}); }},
        {"middle world position", [](auto& f) { f.a->setPosition({-2, 0, 1}); }},
        {"middle world rotation", [](auto& f) { f.a->setRotation(Quaternion::Euler(0, 0, 33)); }},
        {"middle translate", [](auto& f) { f.b->Translate({0, 0, 1}); }},
        {"middle rotate self", [](auto& f) { f.b->Rotate({0, 15, 0}); }},
        {"middle rotate world", [](auto& f) { f.b->Rotate({15, 0, 0}, Space::World); }},
        {"middle look at", [](auto& f) { f.b->LookAt({5, 5, 5}); }},
        {"leaf moved", [](auto& f) { f.c->setLocalPosition({0, 0, 0}); }},
        {"subtree re-parented, world kept", [](auto& f) { f.b->SetParent(f.other, true); }},
        {"subtree re-parented, local kept", [](auto& f) { f.b->SetParent(f.other, false); }},
        {"subtree to the root", [](auto& f) { f.b->SetParent(nullptr, false); }},
        {"root put under another", [](auto& f) { f.root->SetParent(f.other, false); }},
        {"new parent moved after", [](auto& f) {
             // Reading c here caches its position under the new parent. Moving that parent must
             // then reach c through the new link, not the one it had when built.
             f.b->SetParent(f.other, false);
             (void)f.c->position();
             f.other->setLocalPosition({0, -4, 0});
         }},
    };
    for (const Case& k : cases) {
        Build();
        WarmAll();
        // Checks the starting state too, so a later failure points to the change. It also reads
        // every node again, leaving the caches warm.
        ExpectFresh(std::string("warm, before ") + k.name);
        k.change(*this);
        ExpectFresh(k.name);
    }
}

TEST_F(TransformCacheTest, CopiesSitWhereTheOriginalIsAfterItsParentMoved) {
    Build();
    WarmAll();
    root->setLocalPosition({7, 0, 0});
    // Nothing reads c between the root's move and this copy, so any world value cached by WarmAll
    // is out of date here. The copy must not carry it along.
    GameObject* copy = Instantiate(c->gameObject());
    const Vector3 cp = copy->transform()->position(), op = c->position();
    // Uses b's matrix for both, since the copy is expected under the same parent with the same
    // local position.
    const Vector3 fresh = FreshMatrix(b).MultiplyPoint3x4(c->localPosition());
    EXPECT_TRUE(SameBits(&op, &fresh, sizeof fresh));
    EXPECT_TRUE(SameBits(&cp, &fresh, sizeof fresh));
}

/*
 * Checks helpers that walk, change or measure a transform tree, along with two pure vector
 * calculations. The fixture builds one small tree with two nodes of the same name, which makes
 * search order visible. Searches go down from a node in child order, while the path and the camera
 * lookup climb through the parents. Null input is tried on several helpers and must give an empty
 * result or do nothing.
 */
#include "foundation/transform_helper.h"

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "support/world_fixture.h"

using namespace engine;
using KX::TransformHelper;

namespace {

class TransformHelperTest : public test_support::WorldTest {
protected:
    // root
    //   a
    //     target (1)
    //   b
    //     target (2)
    //     c
    TransformHelperTest() {
        // The order of these calls fixes the sibling order, a before b, on which the search tests
        // rely.
        root = GameObject::Create("root")->transform();
        a = Child(root, "a");
        t1 = Child(a, "target");
        b = Child(root, "b");
        t2 = Child(b, "target");
        c = Child(b, "c");
    }
    static Transform* Child(Transform* parent, const char* name) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetParent(parent, false);
        return t;
    }
    Transform *root, *a, *t1, *b, *t2, *c;
};

TEST_F(TransformHelperTest, FindChildWithNameIsDepthFirstInOrder) {
    // The start node itself is a candidate, not just its children.
    EXPECT_EQ(TransformHelper::FindChildWithName(root, "root"), root);
    EXPECT_EQ(TransformHelper::FindChildWithName(root, "target"), t1);
    EXPECT_EQ(TransformHelper::FindChildWithName(b, "target"), t2);
    EXPECT_EQ(TransformHelper::FindChildWithName(root, "c"), c);
    EXPECT_EQ(TransformHelper::FindChildWithName(root, "none"), nullptr);
    EXPECT_EQ(TransformHelper::FindChildWithName(nullptr, "a"), nullptr);
}

TEST_F(TransformHelperTest, GetPath) {
    EXPECT_EQ(TransformHelper::GetPath(c), "root/b/c");
    EXPECT_EQ(TransformHelper::GetPath(root), "root");
    EXPECT_EQ(TransformHelper::GetPath(nullptr), "");
}

TEST_F(TransformHelperTest, DestroyChildrenAtTheEndOfTheFrame) {
    // Raw pointers would dangle after the destruction; a Ref tests false once its object is gone.
    // c is watched too, since as a grandchild it must go along with b.
    Ref<Transform> ra = a, rb = b, rc = c;
    TransformHelper::DestroyChildren(root);
    EXPECT_TRUE(ra && rb) << "deferred";
    // Running a frame carries out the deferred destruction.
    Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rc);
    EXPECT_EQ(root->childCount(), 0);
    TransformHelper::DestroyChildren(root);  // none: nothing
    TransformHelper::DestroyChildren(nullptr);
}

TEST_F(TransformHelperTest, DestroyChildrenImmediate) {
    Ref<Transform> rt2 = t2;
    TransformHelper::DestroyChildrenImmediate(b);
    EXPECT_EQ(b->childCount(), 0);
    // Gone without a frame step, while b itself stays a child of root.
    EXPECT_FALSE(rt2);
    EXPECT_EQ(root->childCount(), 2);
}

TEST_F(TransformHelperTest, SetLayerAndMoveToLayerReachEveryDescendant) {
    for (auto fn : {&TransformHelper::SetLayer, &TransformHelper::MoveToLayer}) {
        // The layers differ, so the second function cannot pass on what the first one left behind.
        int layer = fn == &TransformHelper::SetLayer ? 5 : 9;
        fn(b, layer);
        EXPECT_EQ(b->gameObject()->layer(), layer);
        EXPECT_EQ(t2->gameObject()->layer(), layer);
        EXPECT_EQ(c->gameObject()->layer(), layer);
        EXPECT_EQ(a->gameObject()->layer(), 0) << "siblings untouched";
        EXPECT_EQ(root->gameObject()->layer(), 0);
    }
}

TEST_F(TransformHelperTest, GetMinDistanceTakesTheFirstOfEquals) {
    root->setPosition({0, 0, 0});
    a->setPosition({2, 0, 0});
    b->setPosition({-2, 0, 0});
    // Placed after its parent b, because moving b later would carry c along.
    c->setPosition({5, 0, 0});
    // a and b are both 2 away, so list order decides between them; c comes first in the list but
    // is farther, at 5.
    EXPECT_EQ(TransformHelper::GetMinDistance(root, {c, a, b}), a);
    EXPECT_EQ(TransformHelper::GetMinDistance(root, {c, b, a}), b);
    EXPECT_EQ(TransformHelper::GetMinDistance(root, {}), nullptr);
}

TEST(TransformHelperMaths, VectorAngle) {
    struct Case {
        Vector2 from, to;
        float want;
    };
    // Clockwise turns are positive: from up to right is 90. Opposite directions give +180, length
    // does not matter, and a zero or nearly zero vector gives 0 instead of a meaningless angle.
    const Case cases[] = {
        {{1, 0}, {0, 1}, -90},
        {{0, 1}, {1, 0}, 90},
        {{1, 0}, {-1, 0}, 180},
        {{1, 0}, {3, 0}, 0},
        {{1, 0}, {1, 1}, -45},
        {{0, 0}, {1, 0}, 0},
        {{1e-6f, 0}, {0, 1}, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(TransformHelper::VectorAngle(c.from, c.to), c.want, 1e-3f);
}

TEST(TransformHelperMaths, GetCastPosition) {
    Vector3 p = TransformHelper::GetCastPosition({2, 4, 2}, 10);
    // The input is scaled by 10 / 2 = 5 so that its z becomes 10.
    EXPECT_EQ(p, Vector3(10, 20, 10));
}

}  // namespace

TEST_F(TransformHelperTest, FindUICameraTakesTheFirstCanvasUpTheTreeThatHasOne) {
    EXPECT_EQ(TransformHelper::FindUICamera(c), nullptr) << "no canvas at all";
    auto* cam = GameObject::Create("UICamera")->AddComponent<Camera>();
    root->gameObject()->AddComponent<Canvas>()->worldCamera = cam;
    b->gameObject()->AddComponent<Canvas>();  // nearer, but without a camera
    // The canvas on b is met first but has no camera, so the climb must go on to root.
    EXPECT_EQ(TransformHelper::FindUICamera(c), cam);
    auto* nearCam = GameObject::Create("NearCamera")->AddComponent<Camera>();
    b->gameObject()->GetComponent<Canvas>()->worldCamera = nearCam;
    EXPECT_EQ(TransformHelper::FindUICamera(c), nearCam);
    // t1 hangs under a, so the canvas on b is not among its ancestors and root's camera still
    // applies.
    EXPECT_EQ(TransformHelper::FindUICamera(t1), cam);
    EXPECT_EQ(TransformHelper::FindUICamera(nullptr), nullptr);
}

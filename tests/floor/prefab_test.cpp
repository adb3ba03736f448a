// The floor's prefabs load cleanly, look like what they are, and work.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "floor/loose_cash.h"
#include "floor/money_rotate.h"
#include "floor_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/slider.h"

using namespace engine;
using namespace floor_test;

namespace {

// Loads the shipped prefabs instead of hand-written test objects and checks that they load without
// errors, have the expected shapes and colours, and work in play. SetUp copies each prefab from
// the source tree into the test's resources, which has to happen before a scene refers to it. The
// tests then run a full wash from dirty to clean, drop cash onto a floor to watch it land and
// spin, and follow the list of lying cash as bundles are taken, hidden, destroyed or placed by
// code.
class PrefabTest : public FloorTest {
protected:
    void CopyPrefab(const std::string& name) {
        // Reads the asset from the source tree, so an edit to a prefab is tested directly. A
        // missing file fails with the prefab's name.
        std::ifstream in(std::string(LAUNDRY_TEST_SOURCE_DIR) + "/assets/prefabs/" + name + ".json");
        ASSERT_TRUE(in) << name;
        std::stringstream text;
        text << in.rdbuf();
        WriteResource("prefabs/" + name + ".json", text.str());
    }
    void SetUp() override {
        for (const char* p : {"washing_machine", "dirty_cloth", "clean_cloth", "cash"}) CopyPrefab(p);
    }
};

// Gives nullptr both when the path does not exist and when the object there has no renderer, so a
// renamed child shows up as a null result.
MeshRenderer* RendererOf(GameObject* root, const std::string& path) {
    Transform* t = root->transform()->Find(path);
    return t ? t->GetComponent<MeshRenderer>() : nullptr;
}

// Only red is held to the range; green and blue are tied to it by the small differences. A colour
// such as (0.95, 0.9, 0.85) passes for 0.9 to 1.
bool Greyish(const Color& c, float lo, float hi) {
    return c.r >= lo && c.r <= hi && std::fabs(c.r - c.g) < 0.1f && std::fabs(c.g - c.b) < 0.1f;
}

}  // namespace

TEST_F(PrefabTest, TheWashingMachineWashesADirtyBundleFromItsPrefab) {
    // Started before Load, so errors logged while the prefabs are being read are captured too.
    test_support::LogCapture logs;
    Load(RegistryObjects() + R"(, {"prefab": "washing_machine", "name": "Machine", "position": [0, 0, 0]},
        {"prefab": "dirty_cloth", "name": "DirtyTemplate", "active": false})");
    EXPECT_EQ(logs.Count(LogType::Error), 0) << (logs.lines.empty() ? "" : logs.lines.front().second);
    Step(1, kDt);
    WashingMachine* m = Machine("Machine");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->inputArea->gameObject()->tag(), "InputArea");
    EXPECT_EQ(m->outputArea->gameObject()->tag(), "OutputArea");
    EXPECT_NE(m->inputArea->BoxCollider(), nullptr);
    EXPECT_TRUE(m->inputArea->BoxCollider()->isTrigger());
    EXPECT_EQ(m->inputAreaText->text, "0/6");
    EXPECT_FALSE(m->progressBar->gameObject()->activeSelf());

    // A white box with a round dark door.
    MeshRenderer* body = RendererOf(m->gameObject(), "Body");
    MeshRenderer* door = RendererOf(m->gameObject(), "Door");
    ASSERT_TRUE(body && door);
    EXPECT_EQ(body->kind(), PrimitiveKind::Box);
    EXPECT_TRUE(Greyish(body->color, 0.9f, 1.0f));
    EXPECT_EQ(door->kind(), PrimitiveKind::Cylinder);
    EXPECT_TRUE(Greyish(door->color, 0.0f, 0.3f));

    // The template is inactive in the scene and is found by walking all objects of the world and
    // comparing names, skipping null entries.
    GameObject* tpl = nullptr;
    for (GameObject* go : World::Current()->objects())
        if (go && go->name() == "DirtyTemplate") tpl = go;
    ASSERT_NE(tpl, nullptr);
    for (int i = 0; i < 3; ++i) {
        GameObject* dirty = Instantiate(tpl, Vector3{-3, 1, -2}, Quaternion::identity());
        // The copy is made from an inactive template, so it is switched on before it is handed to
        // the machine.
        dirty->SetActive(true);
        Deliver(m, dirty);
    }
    // At most 200 steps of 0.25 s, 50 s of play. The producer's books are checked after every
    // step, so a mismatch fails in the step where it arises and not at the end.
    for (int i = 0; i < 200 && m->NowOutputAreaCount() < 3; ++i) {
        Step(1, kDt);
        auto problems = Problems();
        ASSERT_TRUE(problems.empty()) << problems.front();
    }
    ASSERT_EQ(m->NowOutputAreaCount(), 3);
    GameObject* clean = m->OutputAreaItemList().back().get();
    EXPECT_EQ(clean->tag(), "CollectableItem");
    // A dirty bundle went in, so the type on the output side proves that the item was really
    // converted and not just passed through.
    EXPECT_EQ(clean->GetComponent<CollectableItem>()->CollectableItemType(), ECollectableItemType::CleanCloth);
    EXPECT_GT(clean->GetComponent<CollectableItem>()->ItemThickness(), 0.0f);
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

TEST_F(PrefabTest, ClothBundlesAndCashLookLikeWhatTheyAre) {
    test_support::LogCapture logs;
    Load(R"({"prefab": "dirty_cloth", "name": "Dirty", "position": [0, 0, 0]},
            {"prefab": "clean_cloth", "name": "Clean", "position": [2, 0, 0]},
            {"prefab": "cash", "name": "Cash", "position": [4, 3, 0]},
            {"name": "Ground", "tag": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})");
    EXPECT_EQ(logs.Count(LogType::Error), 0) << (logs.lines.empty() ? "" : logs.lines.front().second);
    GameObject* dirty = GameObject::Find("Dirty");
    GameObject* clean = GameObject::Find("Clean");
    GameObject* cash = GameObject::Find("Cash");
    ASSERT_TRUE(dirty && clean && cash);
    EXPECT_EQ(dirty->GetComponent<CollectableItem>()->CollectableItemType(), ECollectableItemType::DirtyCloth);
    EXPECT_EQ(clean->GetComponent<CollectableItem>()->CollectableItemType(), ECollectableItemType::CleanCloth);
    EXPECT_EQ(cash->GetComponent<CollectableItem>()->CollectableItemType(), ECollectableItemType::Money);

    // The appearance switch recolours child 1 of a bundle: it is the cloth itself.
    const Color d = dirty->transform()->GetChild(1)->GetComponent<MeshRenderer>()->color;
    const Color c = clean->transform()->GetChild(1)->GetComponent<MeshRenderer>()->color;
    // The colours are compared by their relations and rough brightness, not by exact values, so
    // small changes of shade in the prefab do not break the test.
    EXPECT_TRUE(d.r > d.b && d.r < 0.6f) << "dirty brown-grey";
    EXPECT_TRUE(c.b > c.r && c.b > 0.8f) << "clean light blue";
    const Color money = RendererOf(cash, "Spinner/Notes")->color;
    EXPECT_TRUE(money.g > money.r && money.g > money.b) << "green cash";

    MoneyRotate* spin = cash->GetComponent<MoneyRotate>();
    // The cash starts 3 units up and gets at most 180 frames, 3 s, to fall and touch the ground.
    for (int i = 0; i < 180 && !spin->hasCollidedWithGround(); ++i) Step(1, 1.0f / 60);
    EXPECT_TRUE(spin->hasCollidedWithGround());
    // The bundle's forward axis points straight down, which is the pose after a 90 degree tilt
    // about x.
    EXPECT_NEAR((cash->transform()->rotation() * Vector3::forward()).y, -1.0f, 1e-3f)
        << "the thin side faces up once it lies flat";

    // Only the looks turn: the bundle (and with it its pick-up trigger) stays as it landed.
    const Quaternion lying = cash->transform()->rotation();
    Transform* looks = cash->transform()->Find("Spinner");
    ASSERT_NE(looks, nullptr);
    // The direction is stored now and compared later, so the result depends only on the turn made
    // in between and not on the angle the spin had already reached.
    const Vector3 longSide = looks->rotation() * Vector3::right();
    // 15 frames are 0.25 s of a 1 s half-turn, so 45 degrees: the dot product of the old and new
    // directions should be about cos(45°) = 0.71.
    Step(15, 1.0f / 60);  // a quarter of the half-turn
    EXPECT_EQ(cash->transform()->rotation(), lying);
    const Vector3 turned = looks->rotation() * Vector3::right();
    EXPECT_NEAR(Vector3::Dot(turned, longSide), std::cos(3.14159265f / 4), 0.05f) << "a quarter of a half-turn";
    EXPECT_NEAR(turned.y, 0.0f, 1e-3f) << "about the vertical";
}

TEST_F(PrefabTest, TheFloorKnowsWhichCashLiesOnIt) {
    Load(R"({"prefab": "cash", "name": "A", "position": [0, 2, 0]},
            {"prefab": "cash", "name": "B", "position": [3, 2, 0]},
            {"prefab": "cash", "name": "C", "position": [6, 2, 0]},
            {"prefab": "cash", "name": "Held", "position": [9, 2, 0]},
            {"name": "Ground", "tag": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 20]}]})");
    // Asks for the current list on each call and reduces it to rounded x positions. Sorting makes
    // the comparison independent of the order in which the bundles landed or came back.
    auto lying = [] {
        std::vector<float> xs;
        for (const Vector3& p : LooseCash::Current().positions()) xs.push_back(std::round(p.x));
        std::sort(xs.begin(), xs.end());
        return xs;
    };
    // Made kinematic before the first step, so it hangs at x = 9 and must stay out of the list
    // until the last check.
    GameObject::Find("Held")->GetComponent<Rigidbody>()->setIsKinematic(true);  // never falls
    EXPECT_EQ(lying(), std::vector<float>{}) << "falling cash is not on the floor yet";
    for (int i = 0; i < 180 && LooseCash::Current().count() < 3; ++i) Step(1, 1.0f / 60);
    EXPECT_EQ(lying(), (std::vector<float>{0, 3, 6}));

    // No step follows, so the list must drop the bundle on the take itself and not when its object
    // is destroyed.
    GameObject::Find("A")->GetComponent<CollectableItem>()->OnMoneyCollected();
    EXPECT_EQ(lying(), (std::vector<float>{3, 6})) << "taken: gone at once, before the object goes";
    GameObject* b = GameObject::Find("B");
    b->SetActive(false);
    EXPECT_EQ(lying(), std::vector<float>{6});
    b->SetActive(true);
    EXPECT_EQ(lying(), (std::vector<float>{3, 6})) << "back with its object";
    // Here a step is run before the check, as the destruction has to be carried out first.
    Destroy(GameObject::Find("C"));
    Step(1, 1.0f / 60);
    EXPECT_EQ(lying(), std::vector<float>{3});
    // Landing by a direct call instead of a floor contact must enter the list as well; with A
    // taken and C destroyed, only B at 3 and this one at 9 remain.
    GameObject::Find("Held")->GetComponent<MoneyRotate>()->LandOnGround();
    EXPECT_EQ(lying(), (std::vector<float>{3, 9})) << "placed on the floor by code";
}

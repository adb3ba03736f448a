// Trigger enter/exit between movers and zones, stepped headless.
#include <functional>

#include "physics_test_objects.h"

using namespace engine;
using namespace physics_test;

ENGINE_REGISTER_COMPONENT(physics_test::ContactRecorder);

namespace {

using Strings = std::vector<std::string>;

// Runs scenes frame by frame and compares what their objects reported. A report reads as receiver,
// event and other side, so "M.enter(Zone)" was received by M.
class PhysicsTriggerTest : public test_support::WorldTest {
protected:
    // The log isn't a member of the fixture, so entries from an earlier test could still be in it.
    PhysicsTriggerTest() { Log().clear(); }
    // One frame, then what it reported (sorted: the two sides of a pair come in registration order).
    Strings Frame() {
        Step();
        // Copied and then cleared, so each call returns the reports of its own frame only.
        Strings s = Log();
        Log().clear();
        std::sort(s.begin(), s.end());
        return s;
    }
};

// Sets the position directly; the change shows up in the reports of the next frame.
void MoveTo(GameObject* go, Vector3 p) { go->transform()->setPosition(p); }

// `expected` holds one list for each frame that `run` steps, in order, and an empty list means a
// silent frame. The scene gets `frame` as an argument because the lambdas in the table capture
// nothing.
struct TriggerCase {
    const char* name;
    // Runs the scene; returns the reports of each frame it steps.
    std::function<std::vector<Strings>(std::function<Strings()> frame)> run;
    std::vector<Strings> expected;
};

}  // namespace

TEST_F(PhysicsTriggerTest, EnterAndExitCases) {
    const TriggerCase cases[] = {
        {"mover enters and leaves a zone",
         [](auto frame) {
             GameObject* zone = Zone("Zone", {0, 0, 0}, {2, 2, 2});
             GameObject* m = Mover("M", {-3, 0, 0});
             (void)zone;
             // A frame with the mover still outside, so the later enter is known to come from the
             // move.
             std::vector<Strings> out{frame()};
             MoveTo(m, {0, 0, 0});
             out.push_back(frame());
             out.push_back(frame());  // staying inside reports nothing
             MoveTo(m, {3, 0, 0});
             out.push_back(frame());
             return out;
         },
         {{}, {"M.enter(Zone)", "Zone.enter(M)"}, {}, {"M.exit(Zone)", "Zone.exit(M)"}}},
        {"touching the zone's face counts as inside",
         [](auto frame) {
             Zone("Zone", {0, 0, 0}, {2, 2, 2});
             Mover("M", {1.25f, 0, 0});  // sphere of 0.25 touching x = 1
             return std::vector<Strings>{frame()};
         },
         {{"M.enter(Zone)", "Zone.enter(M)"}}},
        {"two zones overlap the mover",
         [](auto frame) {
             Zone("A", {0, 0, 0}, {2, 2, 2});
             Zone("B", {1.5f, 0, 0}, {2, 2, 2});
             GameObject* m = Mover("M", {-5, 0, 0});
             std::vector<Strings> out{frame()};
             // A covers x from -1 to 1 and B from 0.5 to 2.5, so 0.75 lies in both.
             MoveTo(m, {0.75f, 0, 0});
             out.push_back(frame());
             // With radius 0.25 the sphere spans 2.05 to 2.55: clear of A's face at 1, still
             // reaching into B, which ends at 2.5.
             MoveTo(m, {2.3f, 0, 0});  // out of A, still in B
             out.push_back(frame());
             return out;
         },
         {{}, {"A.enter(M)", "B.enter(M)", "M.enter(A)", "M.enter(B)"}, {"A.exit(M)", "M.exit(A)"}}},
        {"a zone appears around a standing mover",
         [](auto frame) {
             Mover("M", {0, 0, 0});
             std::vector<Strings> out{frame()};
             // Created inactive, so the zone gets its parts without taking part in the frame
             // stepped meanwhile. Once it is activated, the pair must be found although the mover
             // hasn't moved.
             GameObject* zone = GameObject::CreateInactive("Zone");
             zone->AddComponent<ContactRecorder>();
             AddBox(zone, {3, 3, 3}, true);
             out.push_back(frame());
             zone->SetActive(true);
             out.push_back(frame());
             return out;
         },
         {{}, {}, {"M.enter(Zone)", "Zone.enter(M)"}}},
        {"a collider disabled inside a zone sends no exit, re-enabled it enters again",
         [](auto frame) {
             Zone("Zone", {0, 0, 0}, {2, 2, 2});
             GameObject* m = Mover("M", {0, 0, 0});
             std::vector<Strings> out{frame()};
             // Disabling the collider drops the pair without a report. Because the pair is
             // forgotten, enabling the collider again inside the zone counts as a new enter.
             m->GetComponent<SphereCollider>()->setEnabled(false);
             out.push_back(frame());
             out.push_back(frame());
             m->GetComponent<SphereCollider>()->setEnabled(true);
             out.push_back(frame());
             return out;
         },
         {{"M.enter(Zone)", "Zone.enter(M)"}, {}, {}, {"M.enter(Zone)", "Zone.enter(M)"}}},
        {"re-enabled outside the zone it reports nothing",
         [](auto frame) {
             Zone("Zone", {0, 0, 0}, {2, 2, 2});
             GameObject* m = Mover("M", {0, 0, 0});
             std::vector<Strings> out{frame()};
             m->GetComponent<SphereCollider>()->setEnabled(false);
             // Moved while disabled. The old pair is already gone, so nothing remains to exit when
             // the collider comes back outside.
             MoveTo(m, {5, 0, 0});
             out.push_back(frame());
             m->GetComponent<SphereCollider>()->setEnabled(true);
             out.push_back(frame());
             return out;
         },
         {{"M.enter(Zone)", "Zone.enter(M)"}, {}, {}}},
        {"a zone deactivated or a mover destroyed sends no exit",
         [](auto frame) {
             GameObject* zone = Zone("Zone", {0, 0, 0}, {2, 2, 2});
             // Keeps a live pair with M after the first zone is gone, so that destroying M also
             // has a pair to end silently.
             Zone("Other", {0, 0, 0}, {2, 2, 2});
             GameObject* m = Mover("M", {0, 0, 0});
             std::vector<Strings> out{frame()};
             zone->SetActive(false);
             out.push_back(frame());
             // Destroy takes effect at the end of the frame, so one frame is stepped in which M
             // goes and another after it.
             Destroy(m);
             out.push_back(frame());
             out.push_back(frame());
             return out;
         },
         {{"M.enter(Other)", "M.enter(Zone)", "Other.enter(M)", "Zone.enter(M)"}, {}, {}, {}}},
        {"two bodiless colliders never report",
         [](auto frame) {
             Zone("Zone", {0, 0, 0}, {2, 2, 2});
             GameObject* plain = Thing("Plain", {0, 0, 0});
             // A collider with no Rigidbody, like the zone's: overlapping isn't enough, at least
             // one side must be a mover.
             plain->AddComponent<SphereCollider>();
             return std::vector<Strings>{frame()};
         },
         {{}}},
        {"a body added to a bodiless collider starts its pairs, the body gone ends them",
         [](auto frame) {
             Zone("Zone", {0, 0, 0}, {2, 2, 2});
             GameObject* plain = Thing("Plain", {0, 0, 0});
             plain->AddComponent<SphereCollider>();
             std::vector<Strings> out{frame()};
             auto* body = plain->AddComponent<Rigidbody>();
             body->setIsKinematic(true);
             out.push_back(frame());
             // Unlike a disabled collider, this does report exits: both colliders are still there,
             // but the pair has lost the body that made it count.
             body->setEnabled(false);
             out.push_back(frame());
             return out;
         },
         {{}, {"Plain.enter(Zone)", "Zone.enter(Plain)"}, {"Plain.exit(Zone)", "Zone.exit(Plain)"}}},
        {"a collider given a body of its own pairs with its old body's colliders",
         [](auto frame) {
             // Sensor and Part overlap from the start under one parent. As long as they share its
             // body they are parts of one thing and don't pair.
             GameObject* body = Thing("Body", {0, 0, 0});
             GameObject* sensor = Thing("Sensor", {0, 0, 0});
             sensor->transform()->SetParent(body->transform());
             sensor->AddComponent<SphereCollider>()->setIsTrigger(true);
             GameObject* part = Thing("Part", {0.2f, 0, 0});
             part->transform()->SetParent(body->transform());
             part->AddComponent<SphereCollider>();
             body->AddComponent<Rigidbody>()->setIsKinematic(true);  // one body: no pair
             std::vector<Strings> out{frame()};
             // Now Part belongs to its own body, so it pairs with Sensor. Body is told as well,
             // being the owner of the body that Sensor belongs to.
             part->AddComponent<Rigidbody>()->setIsKinematic(true);
             out.push_back(frame());
             return out;
         },
         {{}, {"Body.enter(Part)", "Part.enter(Sensor)", "Sensor.enter(Part)"}}},
        {"a character controller alone counts as a mover",
         [](auto frame) {
             Zone("Zone", {0, 0, 0}, {2, 2, 2});
             GameObject* p = Thing("P", {-4, 0, 0});
             p->AddComponent<CharacterController>();
             std::vector<Strings> out{frame()};
             // Goes from x = -4 to -0.5, into the zone whose face is at x = -1. No Rigidbody is
             // involved, and the report comes with the next frame.
             p->GetComponent<CharacterController>()->Move({3.5f, 0, 0});
             out.push_back(frame());
             return out;
         },
         {{}, {"P.enter(Zone)", "Zone.enter(P)"}}},
        {"a bodiless collider parented under a body joins it",
         [](auto frame) {
             Zone("Zone", {0, 0, 0}, {2, 2, 2});
             GameObject* plain = Thing("Plain", {0, 0, 0});
             plain->AddComponent<SphereCollider>();
             GameObject* body = Thing("Body", {5, 0, 0});
             body->AddComponent<Rigidbody>()->setIsKinematic(true);
             std::vector<Strings> out{frame()};
             // Only the parent changes, not the position. The collider now has a body, so its
             // overlap with the zone starts to count, and Body is told too although it stands at x
             // = 5.
             plain->transform()->SetParent(body->transform());  // stays where it is, inside the zone
             out.push_back(frame());
             return out;
         },
         {{}, {"Body.enter(Zone)", "Plain.enter(Zone)", "Zone.enter(Plain)"}}},
        {"a mover deep in a hierarchy follows its root",
         [](auto frame) {
             Zone("Zone", {0, 0, 0}, {2, 2, 2});
             GameObject* root = Thing("Root", {-10, 0, 0});
             Transform* parent = root->transform();
             for (int i = 0; i < 9; ++i) {
                 GameObject* link = GameObject::Create("Link");
                 // With `false` the link keeps its local position, so the links add no offset and
                 // the chain stays at the root's place.
                 link->transform()->SetParent(parent, false);
                 parent = link->transform();
             }
             GameObject* m = Mover("M", {-10, 0, 0});
             // Parented with its world position kept; at -10 it coincides with the root, so moving
             // the root to 0 carries it into the zone's centre.
             m->transform()->SetParent(parent);
             std::vector<Strings> out{frame()};
             MoveTo(root, {0, 0, 0});
             out.push_back(frame());
             return out;
         },
         {{}, {"M.enter(Zone)", "Zone.enter(M)"}}},
        {"a trigger child of a body reports to the child and to the body's object",
         [](auto frame) {
             Zone("Zone", {0, 0, 0}, {2, 2, 2});
             GameObject* body = Thing("Body", {-4, 0, 0});
             body->AddComponent<Rigidbody>()->setIsKinematic(true);
             GameObject* sensor = Thing("Sensor", {-4, 0, 0});
             sensor->transform()->SetParent(body->transform());
             sensor->AddComponent<SphereCollider>()->setIsTrigger(true);
             std::vector<Strings> out{frame()};
             // Only the parent moves. Its child's overlap is reported to both Sensor and Body,
             // while the zone hears of it once, naming the object that holds the collider.
             MoveTo(body, {0, 0, 0});
             out.push_back(frame());
             return out;
         },
         {{}, {"Body.enter(Zone)", "Sensor.enter(Zone)", "Zone.enter(Sensor)"}}},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so the objects of the case before are removed first. They are
        // gathered beforehand because destroying changes the world's list, and held as Ref because
        // a child may already have gone with its parent, which the check on each one catches.
        std::vector<Ref<GameObject>> old;
        for (GameObject* go : world.objects())
            if (go) old.push_back(go);
        for (auto& r : old)
            if (r) DestroyImmediate(r.get());
        // Cleared after the clean-up, so nothing logged while destroying counts toward the first
        // frame.
        Log().clear();
        std::vector<Strings> got = c.run([this] { return Frame(); });
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(PhysicsTriggerTest, CallbacksMayDestroyOrDisableAndExceptionsAreContained) {
    // The zone destroys whatever enters it; the mover's own callback throws.
    class Eater : public Component {
        ENGINE_COMPONENT(Eater)
        void OnTriggerEnter(Collider& other) override { Destroy(other.gameObject()); }
    };
    // Its exception must be logged and must not keep the zone or the other mover from getting
    // their callbacks.
    class Thrower : public Component {
        ENGINE_COMPONENT(Thrower)
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    };
    GameObject* zone = Zone("Zone", {0, 0, 0}, {2, 2, 2});
    zone->AddComponent<Eater>();
    GameObject* a = Mover("A", {0, 0, 0});
    a->AddComponent<Thrower>();
    GameObject* b = Mover("B", {0.2f, 0, 0});
    // A Ref turns false once its object is destroyed, which lets the test ask about A and B after
    // the raw pointers can no longer be used.
    Ref<GameObject> ra = a, rb = b;
    test_support::LogCapture logs;
    Strings first = Frame();
    // Exactly one enter for each mover, although A's own callback throws and both are marked for
    // destruction during the same frame.
    EXPECT_EQ(std::count(first.begin(), first.end(), "Zone.enter(A)"), 1);
    EXPECT_EQ(std::count(first.begin(), first.end(), "Zone.enter(B)"), 1);
    EXPECT_TRUE(logs.Contains("Exception in OnTriggerEnter of Thrower on 'A': "));
    EXPECT_TRUE(logs.Contains("boom"));
    EXPECT_FALSE(ra) << "destroyed at the end of the frame";
    EXPECT_FALSE(rb);
    EXPECT_EQ(Frame(), Strings{}) << "destroyed movers leave without an exit";
    // The silence alone could hide pairs left behind; the count shows that the destroyed movers'
    // pairs were really removed.
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().pairCount(), 0);
}

TEST_F(PhysicsTriggerTest, TriggerCanBeToggledAtRunTime) {
    GameObject* wall = Thing("Wall", {0, 0, 0});
    BoxCollider* box = AddBox(wall, {2, 2, 2}, false);
    Mover("M", {0.5f, 0, 0});
    // A solid contact is reported as a hit, not an enter, and carries the tag instead of the name.
    EXPECT_EQ(Frame(), (Strings{"M.hit(Untagged)", "Wall.hit(Untagged)"}));
    box->setIsTrigger(true);
    EXPECT_EQ(Frame(), (Strings{"M.enter(Wall)", "Wall.enter(M)"})) << "a solid contact ends silently";
    box->setIsTrigger(false);
    // The two kinds end differently: leaving the trigger state reports an exit on both sides,
    // while the solid contact starts anew in the same frame.
    EXPECT_EQ(Frame(), (Strings{"M.exit(Wall)", "M.hit(Untagged)", "Wall.exit(M)", "Wall.hit(Untagged)"}));
}

TEST_F(PhysicsTriggerTest, IgnoredLayersNeitherTriggerNorTouchEachOther) {
    constexpr int kA = 8, kB = 9;
    GameObject* zone = Zone("Zone", {0, 0, 0}, {2, 2, 2});
    GameObject* m = Mover("M", {0, 0, 0});
    // Spans x from -0.1 to 0.9, so it touches the mover as well. It is on another layer, which
    // shows whether ignoring one pair of layers leaves the other alone.
    GameObject* wall = Thing("Wall", {0.4f, 0, 0});
    AddBox(wall, {1, 1, 1}, false);
    zone->setLayer(kA);
    m->setLayer(kA);
    wall->setLayer(kB);
    EXPECT_EQ(Frame(), (Strings{"M.enter(Zone)", "M.hit(Untagged)", "Wall.hit(Untagged)", "Zone.enter(M)"}));

    // Told apart while inside: the zone's pair ends at the next step; the other layer's contact stays.
    Physics::IgnoreLayerCollision(kA, kA);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kA, kA));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kA, kB));
    // Ignoring the layers ends the pair with exits, unlike disabling a collider, which ends it
    // silently.
    EXPECT_EQ(Frame(), (Strings{"M.exit(Zone)", "Zone.exit(M)"}));
    // A small move makes the mover's overlaps be looked at again, and the ignored pair must not
    // come back.
    MoveTo(m, {0.1f, 0, 0});
    EXPECT_EQ(Frame(), Strings{}) << "moving inside an ignored zone reports nothing";
    // The three are the zone, the mover and the wall.
    EXPECT_EQ(Physics::OverlapSphere({0.1f, 0, 0}, 0.1f).size(), 3u) << "queries still see every layer";

    Physics::IgnoreLayerCollision(kA, kB);
    // Set as (kA, kB) and read the other way round.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kB, kA)) << "the matrix is symmetric";
    EXPECT_EQ(Frame(), Strings{}) << "a solid contact ends silently";

    Physics::IgnoreLayerCollision(kA, kA, false);
    // Lifting the rule is enough to start the pair again, with nothing moved since.
    EXPECT_EQ(Frame(), (Strings{"M.enter(Zone)", "Zone.enter(M)"}));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(40, 0)) << "a layer out of range is refused";
}

// Life-cycle order of components: creation, activation, start, destroy.
#include <functional>
#include <type_traits>
#include <vector>

#include "support/world_fixture.h"

using namespace engine;

namespace {

// One log is shared by every recorder and test in the process. Entries stand in call order, so
// comparing the whole list checks both which callbacks ran and in what order.
std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
    std::string label;
    // Runs after the ".Update" entry is pushed, so events the hook causes are logged behind it:
    // "D.Update" comes before "L.Awake" in the activation case. Reflect doesn't list it, so it is
    // set from code only.
    std::function<void(Recorder&)> onUpdate;
    void Reflect(Reflector& r) override { r.Field("label", label); }
    // Falls back to the object's name, so a recorder without a label logs entries such as
    // "A.Awake".
    std::string L() const { return label.empty() ? name() : label; }
    void Awake() override { Events().push_back(L() + ".Awake"); }
    void OnEnable() override { Events().push_back(L() + ".OnEnable"); }
    void Start() override { Events().push_back(L() + ".Start"); }
    void Update() override {
        Events().push_back(L() + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Events().push_back(L() + ".OnDisable"); }
    void OnDestroy() override { Events().push_back(L() + ".OnDestroy"); }
};
ENGINE_REGISTER_COMPONENT(Recorder);

// Runs before everything of default order.
class EarlyRecorder : public Component {
    ENGINE_COMPONENT(EarlyRecorder)
    void Start() override { Events().push_back(name() + ".EarlyStart"); }
    // The text still contains "Update", as "EarlyStart" contains "Start", which lets the substring
    // filter in ExecutionOrderThenCreationOrder pick up both recorder classes.
    void Update() override { Events().push_back(name() + ".EarlyUpdate"); }
};
// The lower number runs first; Recorder is registered without one and so keeps the default order.
ENGINE_REGISTER_COMPONENT(EarlyRecorder, -100);

// A small class tree for the finds by type.
class Seat : public Component {
    ENGINE_COMPONENT(Seat)
};
class Bench : public Seat {
    ENGINE_COMPONENT(Bench)
};
class Stool : public Seat {
    ENGINE_COMPONENT(Stool)
};
ENGINE_REGISTER_COMPONENT(Seat);
ENGINE_REGISTER_COMPONENT(Bench);
ENGINE_REGISTER_COMPONENT(Stool);

using Strings = std::vector<std::string>;

class LifecycleTest : public test_support::WorldTest {
protected:
    // The log is static and outlives each fixture, so entries from an earlier test must be dropped
    // here.
    LifecycleTest() { Events().clear(); }
    // Copies the log and empties it, so each call returns just what was logged since the last
    // clear. Two calls in one test therefore check two separate phases.
    Strings Take() {
        Strings e = Events();
        Events().clear();
        return e;
    }
};

}  // namespace

TEST_F(LifecycleTest, OrdersOfTheLifeCycle) {
    // The act drives the world it is given and may push "|" into the log as a marker, which pins
    // callbacks to one side of a step in the expected list.
    struct Case {
        const char* what;
        std::function<void(World&)> act;
        Strings expected;
    };
    std::vector<Case> cases = {
        {"created active: Awake/OnEnable at once, Start and Update next frame",
         [](World& t) {
             // The object is already active, so AddComponent itself triggers Awake and OnEnable,
             // and both land before the marker.
             GameObject::Create("A")->AddComponent<Recorder>();
             Events().push_back("|");
             t.Step(1.0f / 60);
         },
         {"A.Awake", "A.OnEnable", "|", "A.Start", "A.Update"}},
        {"created inactive: nothing until activated",
         [](World& t) {
             GameObject* go = GameObject::CreateInactive("B");
             go->AddComponent<Recorder>();
             // This step runs while the object is inactive. The marker being the first expected
             // entry proves that it logged nothing.
             t.Step(1.0f / 60);
             Events().push_back("|");
             go->SetActive(true);
             t.Step(1.0f / 60);
         },
         {"|", "B.Awake", "B.OnEnable", "B.Start", "B.Update"}},
        {"activated during another's Update: Start only next frame",
         [](World& t) {
             GameObject* later = GameObject::CreateInactive("L");
             later->AddComponent<Recorder>();
             auto* driver = GameObject::Create("D")->AddComponent<Recorder>();
             Ref<GameObject> lref = later;
             // The hook runs again in the second frame; the activeSelf test keeps it from
             // activating twice. Holding a Ref rather than a raw pointer lets it also test that
             // the object still exists.
             driver->onUpdate = [lref](Recorder& self) {
                 if (lref && !lref->activeSelf()) lref->SetActive(true);
             };
             t.Step(1.0f / 60);
             Events().push_back("|");
             // L was created before D, so once started its Update comes ahead of D's in this
             // frame.
             t.Step(1.0f / 60);
         },
         {"D.Awake", "D.OnEnable", "D.Start", "D.Update", "L.Awake", "L.OnEnable", "|", "L.Start", "L.Update",
          "D.Update"}},
        {"deactivated then reactivated",
         [](World& t) {
             GameObject* go = GameObject::Create("E");
             go->AddComponent<Recorder>();
             t.Step(1.0f / 60);
             // Drops the creation and first-frame entries, so the expected list begins with the
             // deactivation.
             Events().clear();
             go->SetActive(false);
             t.Step(1.0f / 60);
             go->SetActive(true);
             // Awake and Start already ran, so reactivation brings back OnEnable and Update alone.
             // The single "E.Update" also shows that the inactive step made no Update.
             t.Step(1.0f / 60);
         },
         {"E.OnDisable", "E.OnEnable", "E.Update"}},
        {"destroyed: deferred to the end of the frame, children's OnDestroy first",
         [](World& t) {
             GameObject* parent = GameObject::Create("P");
             parent->AddComponent<Recorder>();
             GameObject* child = GameObject::Create("C");
             child->AddComponent<Recorder>();
             child->transform()->SetParent(parent->transform());
             t.Step(1.0f / 60);
             Events().clear();
             // Only queues the object: the marker comes first, and both objects still get an
             // Update in the next step. OnDisable then goes parent first, while OnDestroy goes
             // child first.
             Destroy(parent);
             Events().push_back("|");
             t.Step(1.0f / 60);
         },
         {"|", "P.Update", "C.Update", "P.OnDisable", "C.OnDisable", "C.OnDestroy", "P.OnDestroy"}},
        {"destroyed while never active: no calls",
         [](World& t) {
             GameObject* go = GameObject::CreateInactive("N");
             go->AddComponent<Recorder>();
             // Without an earlier Awake there is no OnDestroy either, hence the empty expected
             // list.
             Destroy(go);
             t.Step(1.0f / 60);
         },
         {}},
    };
    for (auto& c : cases) {
        World fresh;  // each case alone
        fresh.SetHeadless(true);
        // Removes anything logged after the previous case's Take, for instance while that case's
        // world went out of scope.
        Events().clear();
        c.act(fresh);
        EXPECT_EQ(Take(), c.expected) << c.what;
    }
}

TEST_F(LifecycleTest, SceneLoadAwakesEveryObjectBeforeAnyStart) {
    // No labels are given, so entries carry the object names. B1 is nested under B, which puts it
    // after its parent in each phase.
    WriteResource("scenes/Two.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder"}]},
        {"name": "B", "components": [{"type": "Recorder"}], "children": [
            {"name": "B1", "components": [{"type": "Recorder"}]}]}
    ]})");
    ASSERT_TRUE(SceneManager::LoadScene("Two").isLoaded());
    Step();
    EXPECT_EQ(Take(), (Strings{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "B1.Awake", "B1.OnEnable", "A.Start",
                               "B.Start", "B1.Start", "A.Update", "B.Update", "B1.Update"}));
}

TEST_F(LifecycleTest, ReferencesGoNullExactlyWhenTheDestroyRuns) {
    GameObject* go = GameObject::Create("X");
    Ref<Recorder> rec = go->AddComponent<Recorder>();
    Ref<GameObject> ref = go;
    bool aliveInLateFrame = false;
    auto* watcher = GameObject::Create("W")->AddComponent<Recorder>();
    // Writes the flag in each frame, so the value checked below comes from the step after Destroy,
    // not from the first one.
    watcher->onUpdate = [&](Recorder&) { aliveInLateFrame = static_cast<bool>(ref); };
    Step();
    Destroy(go);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(go->destroyQueued());
    Step();
    EXPECT_TRUE(aliveInLateFrame) << "still alive during the frame of Destroy";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rec);
    EXPECT_EQ(GameObject::Find("X"), nullptr);

    GameObject* now = GameObject::Create("Y");
    Ref<GameObject> nowRef = now;
    // Needs no step: the reference is already null when the call returns.
    DestroyImmediate(now);
    EXPECT_FALSE(nowRef);
}

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
    GameObject::Create("first")->AddComponent<Recorder>();
    // Created between the two recorders, so plain creation order would put it second; its entries
    // must lead both lists instead.
    GameObject::Create("late")->AddComponent<EarlyRecorder>();
    GameObject::Create("second")->AddComponent<Recorder>();
    Step();
    Strings e = Take();
    Strings starts, updates;
    for (auto& s : e) {
        // Awake and OnEnable entries contain neither word and drop out, leaving one list for each
        // phase.
        if (s.find("Start") != std::string::npos) starts.push_back(s);
        if (s.find("Update") != std::string::npos) updates.push_back(s);
    }
    EXPECT_EQ(starts, (Strings{"late.EarlyStart", "first.Start", "second.Start"}));
    EXPECT_EQ(updates, (Strings{"late.EarlyUpdate", "first.Update", "second.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrStarted) {
    GameObject* go = GameObject::CreateInactive("Q");
    auto* r = go->AddComponent<Recorder>();
    // Set before activation, so the object becomes active with the component already disabled:
    // Awake still runs, while OnEnable and Start wait until it is enabled.
    r->setEnabled(false);
    go->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Strings{"Q.Awake"}));
    r->setEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Strings{"Q.OnEnable", "Q.Start", "Q.Update"}));
}

TEST_F(LifecycleTest, FindsSeeActiveObjectsOnly) {
    GameObject* a = GameObject::Create("Finder");
    a->setTag("Player");
    a->AddComponent<Recorder>();
    GameObject* hidden = GameObject::CreateInactive("Hidden");
    // This is the only EarlyRecorder in the test, so the null result below can come only from its
    // object being inactive. Passing true includes inactive objects.
    hidden->AddComponent<EarlyRecorder>();
    EXPECT_EQ(GameObject::Find("Finder"), a);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    EXPECT_EQ(FindObjectOfType<EarlyRecorder>(), nullptr);
    EXPECT_NE(FindObjectOfType<EarlyRecorder>(true), nullptr);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, FindsByTypeKeepCreationOrderAcrossClasses) {
    // The tag carries the component type as an ordinary argument; the returned T pointer converts
    // to Seat* for the derived classes.
    auto make = [](const char* name, auto tag) {
        using T = typename decltype(tag)::type;
        return GameObject::Create(name)->AddComponent<T>();
    };
    Seat* b1 = make("b1", std::type_identity<Bench>{});
    Seat* s2 = make("s2", std::type_identity<Seat>{});
    // Not a Seat, so it must leave no trace in the lists although it was created among them.
    make("r", std::type_identity<Recorder>{});
    Seat* t3 = make("t3", std::type_identity<Stool>{});
    Seat* b4 = make("b4", std::type_identity<Bench>{});
    EXPECT_EQ(FindObjectsOfType<Seat>(), (std::vector<Seat*>{b1, s2, t3, b4}));
    // The downcasts are valid because b1 and b4 were both made as Bench.
    EXPECT_EQ(FindObjectsOfType<Bench>(), (std::vector<Bench*>{static_cast<Bench*>(b1), static_cast<Bench*>(b4)}));
    EXPECT_EQ(FindObjectOfType<Seat>(), b1);

    DestroyImmediate(b1->gameObject());
    EXPECT_EQ(FindObjectOfType<Seat>(), s2);
    Destroy(s2->gameObject());  // queued: already out of the finds
    EXPECT_EQ(FindObjectOfType<Seat>(), t3);
    Step();
    EXPECT_EQ(FindObjectsOfType<Seat>(), (std::vector<Seat*>{t3, b4}));
    t3->gameObject()->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Seat>(), (std::vector<Seat*>{b4}));
    EXPECT_EQ(FindObjectsOfType<Seat>(true), (std::vector<Seat*>{t3, b4}));

    // Takes away the last Bench, so b5 below joins a class whose list has become empty.
    DestroyImmediate(b4->gameObject());
    EXPECT_EQ(FindObjectOfType<Bench>(), nullptr);
    Seat* b5 = make("b5", std::type_identity<Bench>{});  // a class seen before, found again
    EXPECT_EQ(FindObjectsOfType<Seat>(true), (std::vector<Seat*>{t3, b5}));
}

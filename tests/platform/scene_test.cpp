// Scene files, prefabs, copies of templates and asynchronous loads.
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Loads scenes from JSON text written as resources, or copies a template built in code, then reads
// back objects, field values and captured log messages. The names passed to Reflect are the keys
// used in the JSON, and the two reflected types together cover references, numbers, a vector and a
// list of nested structs. A synchronous load is checked as soon as it returns, while an
// asynchronous one gives back an operation that moves on as Step runs frames. Wrong content in a
// readable file is reported and the load continues; a file that cannot be parsed gives an invalid
// scene.
struct Settings {
    int count = 0;
    std::string label;
    std::vector<float> steps;
    void Reflect(Reflector& r) {
        r.Field("count", count);
        r.Field("label", label);
        r.Field("steps", steps);
    }
};

// Target for the scene files and copies below. The awakes and starts counters are left out of
// Reflect, so a scene file cannot set them and they show only the lifecycle calls made on this
// instance.
class Linker : public Component {
    ENGINE_COMPONENT(Linker)
    Ref<GameObject> target;
    // Refers to a component and not to its object, so a copy has to find the matching component on
    // the copied object.
    Ref<Linker> peer;
    // The tests for refused input compare with this default to show that the field was left alone.
    float speed = 1;
    Vector3 offset;
    std::vector<Settings> rows;
    int awakes = 0, starts = 0;
    void Reflect(Reflector& r) override {
        r.Field("target", target);
        r.Field("peer", peer);
        r.Field("speed", speed);
        r.Field("offset", offset);
        r.Field("rows", rows);
    }
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
};
// Lets scene files create the component by the type name "Linker"; a name that is not known is
// reported, as with 'Linkr' below.
ENGINE_REGISTER_COMPONENT(Linker);

class SceneTest : public test_support::WorldTest {};

}  // namespace

TEST_F(SceneTest, InstantiateRepointsInternalReferencesAndKeepsOutsideOnes) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* tpl = GameObject::CreateInactive("Template");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    // A and B are active themselves and become inactive only through this parent. They must be
    // attached before the components are added, or Awake would run on the template.
    a->transform()->SetParent(tpl->transform());
    b->transform()->SetParent(tpl->transform());
    auto* la = a->AddComponent<Linker>();
    auto* lb = b->AddComponent<Linker>();
    la->target = b;        // child to child
    la->peer = lb;
    lb->target = outside;  // outside the subtree
    // One row with count 3, label "x" and two steps, to show that nested lists are copied as well.
    la->rows = {{3, "x", {0.5f, 1.5f}}};
    la->speed = 4;

    GameObject* copy = Instantiate(tpl, Vector3{1, 2, 3}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Template (Clone)");
    EXPECT_FALSE(copy->activeSelf());
    GameObject* ca = copy->transform()->Find("A")->gameObject();
    GameObject* cb = copy->transform()->Find("B")->gameObject();
    auto* cla = ca->GetComponent<Linker>();
    auto* clb = cb->GetComponent<Linker>();
    EXPECT_EQ(cla->target.get(), cb);
    EXPECT_EQ(cla->peer.get(), clb);
    EXPECT_EQ(clb->target.get(), outside);
    EXPECT_EQ(cla->speed, 4);
    ASSERT_EQ(cla->rows.size(), 1u);
    EXPECT_EQ(cla->rows[0].steps, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(cla->awakes, 0) << "the copy is inactive like its template";
    // Activation calls Awake at once, while Start waits for the next frame.
    copy->SetActive(true);
    EXPECT_EQ(cla->awakes, 1);
    EXPECT_EQ(cla->starts, 0);
    Step();
    EXPECT_EQ(cla->starts, 1);
    EXPECT_EQ(la->awakes, 0) << "the template stays untouched";
    EXPECT_EQ(copy->transform()->position(), (Vector3{1, 2, 3}));
}

TEST_F(SceneTest, PrefabInstanceWithOverridesLoads) {
    // Sets speed 2 and points the root at its own child by id, giving the scene below one value to
    // override and one to leave alone.
    WriteResource("prefabs/machine.json", R"({"name": "Machine", "components": [{"type": "Linker", "speed": 2,
        "target": "#door"}], "children": [{"name": "Door", "id": "door", "components": [{"type": "Linker"}]}]})");
    // An override key is either a component type on the prefab's root or a child's name, a colon
    // and the type. The Door override names Floor, an object outside the prefab, so that reference
    // must be resolved in the scene.
    WriteResource("scenes/Shop.json", R"({"objects": [
        {"name": "Floor", "id": "floor"},
        {"prefab": "machine", "name": "Machine1", "position": [4, 0, 0], "overrides": {
            "Linker": {"speed": 7, "offset": [0, 1, 0]},
            "Door:Linker": {"target": "Floor"}}},
        {"prefab": "machine", "name": "Machine2", "active": false}
    ]})");
    test_support::LogCapture logs;
    Scene s = SceneManager::LoadScene("Shop");
    ASSERT_TRUE(s.isLoaded());
    EXPECT_EQ(logs.Count(LogType::Error), 0);
    GameObject* m1 = GameObject::Find("Machine1");
    ASSERT_NE(m1, nullptr);
    auto* l = m1->GetComponent<Linker>();
    // The override's 7 replaces the prefab's 2, while the target, which is not overridden, keeps
    // its link inside the instance.
    EXPECT_EQ(l->speed, 7);
    EXPECT_EQ(l->offset, (Vector3{0, 1, 0}));
    EXPECT_EQ(l->target.get(), m1->transform()->Find("Door")->gameObject()) << "ids are scoped to the prefab";
    EXPECT_EQ(m1->transform()->Find("Door")->GetComponent<Linker>()->target.get(), GameObject::Find("Floor"));
    EXPECT_EQ(m1->transform()->position(), (Vector3{4, 0, 0}));
    // Find does not return the inactive Machine2, yet the root count below includes it: Floor,
    // Machine1 and Machine2 make 3.
    EXPECT_EQ(GameObject::Find("Machine2"), nullptr);
    EXPECT_EQ(s.rootCount(), 3);
}

TEST_F(SceneTest, BadFieldsAndTypesAreErrorsNamingFileAndObject) {
    WriteResource("scenes/Bad.json", R"({"objects": [
        {"name": "Root", "children": [{"name": "Kid", "components": [
            {"type": "Linker", "sped": 3},
            {"type": "Linkr"},
            {"type": "Linker", "speed": "fast", "peer": "Nowhere"}]}]}
    ]})");
    test_support::LogCapture logs;
    Scene s = SceneManager::LoadScene("Bad");
    EXPECT_TRUE(s.isLoaded()) << "the load goes on";
    EXPECT_TRUE(logs.Contains("scenes/Bad.json: object 'Root/Kid': Linker: unknown field 'sped'"));
    EXPECT_TRUE(logs.Contains("scenes/Bad.json: object 'Root/Kid': unknown component type 'Linkr'"));
    EXPECT_TRUE(logs.Contains("field 'speed': expected a number"));
    EXPECT_TRUE(logs.Contains("no object 'Nowhere'"));
    // Both Linkers on Kid keep the default, one because its key was misspelled and one because its
    // value was text, so either may be the one returned.
    EXPECT_EQ(GameObject::Find("Root/Kid")->GetComponent<Linker>()->speed, 1);
}

// Numbers a field's type cannot hold are refused before any conversion (1e20
// into an int was undefined behaviour); the field keeps its value.
TEST_F(SceneTest, NumbersOutsideTheFieldsRangeAreRefused) {
    struct Case {
        const char* field;
        const char* number;
        const char* error;  // empty: accepted
    };
    // The cases sit on both sides of each limit: 2147483647 is the largest 32-bit int and is
    // accepted, one more is refused. 2^64 - 1 and 2^63 - 1 would turn into -1 if they were simply
    // cut to 32 bits. 1e300 fits a double but not a float, whose largest value is about 3.4028e38,
    // so 3.4e38 still passes. 3.0 counts as whole, 2.5 does not.
    const Case cases[] = {
        {"count", "1e20", "number out of range"},
        {"count", "-1e20", "number out of range"},
        {"count", "1e300", "number out of range"},
        {"count", "2147483648", "number out of range"},
        {"count", "-2147483649", "number out of range"},
        {"count", "18446744073709551615", "number out of range"},
        {"count", "9223372036854775807", "number out of range"},
        {"count", "2.5", "expected a whole number"},
        {"count", "2147483647", ""},
        {"count", "-2147483648", ""},
        {"count", "3.0", ""},
        {"speed", "1e300", "number out of range"},
        {"speed", "-1e39", "number out of range"},
        {"speed", "3.4e38", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.number);
        // Gives each case its own scene file, Numbers0 to Numbers13. The object is called N in all
        // of them, so the lookup below depends on the previous case's object being gone.
        const std::string name = "Numbers" + std::to_string(n++);
        // count belongs to a row, so it is wrapped in a list with one object; speed sits directly
        // on the component.
        const std::string rows = std::string(c.field) == "count" ? std::string(R"("rows": [{"count": )") + c.number + "}]"
                                                                 : std::string(R"("speed": )") + c.number;
        WriteResource("scenes/" + name + ".json",
                      R"({"objects": [{"name": "N", "components": [{"type": "Linker", )" + rows + "}]}]}");
        test_support::LogCapture logs;
        ASSERT_TRUE(SceneManager::LoadScene(name).isLoaded());
        Linker* l = GameObject::Find("N")->GetComponent<Linker>();
        if (*c.error) {
            EXPECT_TRUE(logs.Contains(c.error));
            // A refused speed stays at 1. A refused count still leaves its row in the list with
            // the default 0, and at() would throw if the row had been dropped.
            if (std::string(c.field) == "speed") EXPECT_EQ(l->speed, 1);
            else EXPECT_EQ(l->rows.at(0).count, 0);
        } else {
            EXPECT_EQ(logs.Count(LogType::Error), 0);
        }
    }
}

TEST_F(SceneTest, MalformedAndTooDeepFilesFailCleanly) {
    test_support::LogCapture logs;
    WriteResource("scenes/Broken.json", R"({"objects": [ {"name": )");
    EXPECT_FALSE(SceneManager::LoadScene("Broken").IsValid());
    // Correctly nested brackets, but 100000 levels deep: a parser that recursed without a limit
    // could run out of stack. The depth must be reported as an error instead.
    WriteResource("scenes/Deep.json", std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_FALSE(SceneManager::LoadScene("Deep").IsValid());
    // One error for each file, with no follow-up messages.
    EXPECT_EQ(logs.Count(LogType::Error), 2);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    WriteResource("scenes/Held.json", R"({"objects": [{"name": "Thing", "components": [{"type": "Linker"}]}]})");
    auto op = SceneManager::LoadSceneAsync("Held", LoadSceneMode::Additive);
    // Set before the first Step, so the load cannot activate the scene before the hold is in
    // place.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0);
    Step(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    // Nothing of the scene can be found while it is held; the objects appear with the activation.
    EXPECT_EQ(GameObject::Find("Thing"), nullptr);
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    auto* l = GameObject::Find("Thing")->GetComponent<Linker>();
    EXPECT_EQ(l->awakes, 1);
    EXPECT_EQ(l->starts, 1) << "a scene brought in at step 2 starts in the same frame";
    EXPECT_TRUE(SceneManager::GetSceneByName("Held").isLoaded());
}

TEST_F(SceneTest, KeptObjectsSurviveAnUnloadOfTheirScene) {
    WriteResource("scenes/One.json", R"({"objects": [{"name": "App"}, {"name": "Temp"}]})");
    SceneManager::LoadScene("One");
    GameObject* app = GameObject::Find("App");
    // Must come before the unload, which destroys whatever still belongs to the scene.
    DontDestroyOnLoad(app);
    // Held through a Ref because the object is about to be destroyed and a raw pointer could not
    // be tested afterwards. The kept object can stay a plain pointer.
    Ref<GameObject> temp = GameObject::Find("Temp");
    auto op = SceneManager::UnloadSceneAsync("One");
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(temp);
    EXPECT_EQ(GameObject::Find("App"), app);
    EXPECT_TRUE(app->keepAcrossSceneChanges());
    EXPECT_FALSE(SceneManager::GetSceneByName("One").IsValid());
}

TEST_F(SceneTest, UnknownSceneLogsAnErrorAndNeverCompletes) {
    test_support::LogCapture logs;
    auto op = SceneManager::LoadSceneAsync("NoSuchScene", LoadSceneMode::Additive);
    // The caller still gets an operation it can query. It stays unfinished over ten frames, and
    // the error is logged once, not once per frame.
    Step(10);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(logs.Contains("NoSuchScene"));
    EXPECT_EQ(logs.Count(LogType::Error), 1);
}

TEST_F(SceneTest, ActiveSceneAndLoadedList) {
    WriteResource("scenes/L1.json", R"({"objects": []})");
    WriteResource("scenes/UI.json", R"({"objects": []})");
    auto a = SceneManager::LoadSceneAsync("L1", LoadSceneMode::Additive);
    auto b = SceneManager::LoadSceneAsync("UI", LoadSceneMode::Additive);
    Step(2);
    ASSERT_TRUE(a->isDone() && b->isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // Both loads are additive, and the first one requested is the active scene until
    // SetActiveScene changes it.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "L1");
    EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("UI")));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "UI");
    GameObject* made = GameObject::Create("Made");
    EXPECT_EQ(made->scene().name(), "UI") << "new objects go to the active scene";
}

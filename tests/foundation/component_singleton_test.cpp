/*
 * Checks how two kinds of component singleton are found, created, kept and shut down. Instance()
 * first looks for a component already in the world and otherwise creates an object named after the
 * class; either way the object is kept across scene changes. Destroying the instance or quitting
 * the application puts the type in a shut-down state in which Instance() returns null and creates
 * nothing. That state lasts only as long as its World, so each test starts anew. The app-object
 * variant also places what it creates under _AppObject and removes duplicates.
 */
#include "foundation/component_singleton.h"

#include "foundation/app_object_singleton.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class TimeKeeper : public ComponentSingleton<TimeKeeper> {
    ENGINE_COMPONENT(TimeKeeper)
public:
    int ticks = 0;
};
ENGINE_REGISTER_COMPONENT(TimeKeeper);

class QuitWatcher : public ComponentSingleton<QuitWatcher> {
    ENGINE_COMPONENT(QuitWatcher)
public:
    bool toldQuit = false;
    // The override hands on to the base class, because the quit test expects the instance to be
    // cleared as well as told. An override that left out this call would lose the base handling.
    void OnApplicationQuit() override {
        toldQuit = true;
        ComponentSingleton<QuitWatcher>::OnApplicationQuit();
    }
};
ENGINE_REGISTER_COMPONENT(QuitWatcher);

class AppService : public AppObjectSingleton<AppService> {
    ENGINE_COMPONENT(AppService)
public:
    int awakes = 0;
    // Counting comes before the base Awake, which may destroy this object when it is a duplicate.
    void Awake() override {
        ++awakes;
        AppObjectSingleton<AppService>::Awake();
    }
};
ENGINE_REGISTER_COMPONENT(AppService);

class SingletonTest : public test_support::WorldTest {
protected:
    // The quitting flag belongs to the application and not to a World, so it is reset on both
    // sides of each test. Left set, it would stop creation in whatever test runs next.
    SingletonTest() { Application::SetQuitting(false); }
    ~SingletonTest() override { Application::SetQuitting(false); }
    static int CountNamed(const std::string& name) {
        int n = 0;
        // The world's list may hold null entries, so each is checked before its name is read. The
        // bool then adds 0 or 1.
        for (GameObject* go : World::Current()->objects()) n += go && go->name() == name;
        return n;
    }
    Scene LoadLevel(const char* name, const std::string& objectsJson, LoadSceneMode mode = LoadSceneMode::Single) {
        WriteResource(std::string("scenes/") + name + ".json", "{\"objects\": [" + objectsJson + "]}");
        return SceneManager::LoadScene(name, mode);
    }
};

TEST_F(SingletonTest, ComponentSingletonFindsTheSceneInstanceAndKeepsIt) {
    Scene level = LoadLevel("Level1", R"({"name": "Managers", "components": [{"type": "TimeKeeper"}]})");
    ASSERT_TRUE(level.IsValid());
    size_t objectsBefore = World::Current()->objects().size();
    TimeKeeper* tk = TimeKeeper::Instance();
    ASSERT_NE(tk, nullptr);
    EXPECT_EQ(tk->name(), "Managers");
    EXPECT_EQ(World::Current()->objects().size(), objectsBefore) << "no new object";
    EXPECT_TRUE(tk->gameObject()->keepAcrossSceneChanges());
    EXPECT_EQ(TimeKeeper::Instance(), tk);

    tk->ticks = 5;
    // This load replaces Level1. The Managers object stays because the earlier Instance() call
    // marked it to be kept, and the ticks value of 5 shows that it is the same component and not a
    // new one.
    LoadLevel("Level2", R"({"name": "Floor"})");
    Step();
    ASSERT_NE(TimeKeeper::Instance(), nullptr) << "survives the scene change";
    EXPECT_EQ(TimeKeeper::Instance()->ticks, 5);
    EXPECT_EQ(TimeKeeper::CreateInstance(), TimeKeeper::Instance());
}

TEST_F(SingletonTest, ComponentSingletonCreatesAnObjectNamedAfterTheClass) {
    EXPECT_EQ(CountNamed("TimeKeeper"), 0);
    TimeKeeper* tk = TimeKeeper::CreateInstance();
    ASSERT_NE(tk, nullptr);
    EXPECT_EQ(tk->gameObject()->name(), "TimeKeeper");
    EXPECT_TRUE(tk->gameObject()->keepAcrossSceneChanges());
    EXPECT_EQ(TimeKeeper::Instance(), tk);
    EXPECT_EQ(CountNamed("TimeKeeper"), 1);
}

TEST_F(SingletonTest, DestroyedComponentSingletonYieldsNothingAndCreatesNothing) {
    TimeKeeper* tk = TimeKeeper::Instance();
    ASSERT_NE(tk, nullptr);
    Destroy(tk->gameObject());
    Step();
    // It is asked twice so that a first null answer cannot be followed by a silent re-creation on
    // the next call.
    EXPECT_EQ(TimeKeeper::Instance(), nullptr);
    EXPECT_EQ(TimeKeeper::Instance(), nullptr);
    EXPECT_EQ(CountNamed("TimeKeeper"), 0);
    EXPECT_TRUE(TimeKeeper::IsShuttingDown());
}

TEST_F(SingletonTest, UnloadedNeverAskedInstanceAlsoShutsTheSingletonDown) {
    // Nobody calls Instance() while Level1 is loaded, so its TimeKeeper is never marked to be kept
    // and goes with the scene. Its destruction alone is enough to shut the type down.
    LoadLevel("Level1", R"({"name": "Managers", "components": [{"type": "TimeKeeper"}]})");
    LoadLevel("Level2", R"({"name": "Floor"})");  // unloads Level1 with its TimeKeeper
    Step();
    EXPECT_EQ(TimeKeeper::Instance(), nullptr);
    EXPECT_EQ(CountNamed("TimeKeeper"), 0);
}

TEST_F(SingletonTest, QuitClearsTheInstanceAndStopsCreation) {
    QuitWatcher* qw = QuitWatcher::Instance();
    ASSERT_NE(qw, nullptr);
    World::Current()->SendApplicationQuit();
    EXPECT_TRUE(qw->toldQuit);
    EXPECT_EQ(QuitWatcher::Instance(), nullptr) << "cleared although its object still lives";
    // TimeKeeper had no instance before the quit, so this null shows that creation is blocked for
    // other singleton types too.
    EXPECT_EQ(TimeKeeper::Instance(), nullptr) << "nothing is created once quit has begun";
    EXPECT_EQ(CountNamed("TimeKeeper"), 0);
}

TEST_F(SingletonTest, EachWorldStartsFresh) {
    // Earlier tests shut TimeKeeper down in their own Worlds.
    EXPECT_FALSE(TimeKeeper::IsShuttingDown());
    EXPECT_NE(TimeKeeper::Instance(), nullptr);
}

TEST_F(SingletonTest, AppObjectSingletonLivesUnderTheAppObject) {
    GameObject* app = GameObject::Create("_AppObject");
    DontDestroyOnLoad(app);
    AppService* s = AppService::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->name(), "AppService");
    EXPECT_EQ(s->transform()->parent(), app->transform());
    // Creation through Instance() runs Awake once; a second run would mean a second component or a
    // repeated call.
    EXPECT_EQ(s->awakes, 1);
    EXPECT_EQ(AppService::Instance(), s);
}

TEST_F(SingletonTest, SecondAppObjectSingletonRemovesItsOwnObject) {
    GameObject* first = GameObject::Create("FirstHolder");
    AppService* a = first->AddComponent<AppService>();
    GameObject* second = GameObject::Create("SecondHolder");
    // The Ref turns false once the object is destroyed, whereas the raw pointer would dangle after
    // the step.
    Ref<GameObject> secondRef = second;
    second->AddComponent<AppService>();
    Step();
    EXPECT_FALSE(secondRef) << "the second destroys its whole object";
    EXPECT_EQ(AppService::Instance(), a);
}

TEST_F(SingletonTest, AppObjectSingletonWithoutAppObjectSaysSoAndStillServes) {
    test_support::LogCapture log;
    AppService* s = AppService::Instance();
    ASSERT_NE(s, nullptr);
    // With no _AppObject to hold it, the service sits at the top of the hierarchy and the log
    // names the missing object.
    EXPECT_EQ(s->transform()->parent(), nullptr);
    EXPECT_TRUE(log.Contains("_AppObject"));
}

}  // namespace

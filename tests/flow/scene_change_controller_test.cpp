// A whole scene change on real scene files: loading screen in, old scenes
// out, new scenes in, bar sequence, callbacks.
#include "flow/change_scene_loading.h"
#include "flow/game_halt.h"
#include "flow/scene_change_controller.h"

#include "support/world_fixture.h"

using namespace engine;

namespace {

// Writes the four scene files first and then opens Start, so each test begins with one old scene
// in place. The loading scene's m_loadSlider path has to match the object names below it:
// "Loading/Bar" leads from the root to the child with the Slider.
class SceneChangeTest : public test_support::WorldTest {
protected:
    SceneChangeTest() {
        WriteResource("scenes/GameLoading.json", R"({"objects": [{"name": "Loading", "components": [
            {"type": "ChangeSceneLoading", "m_loadSlider": "Loading/Bar"}], "children": [
            {"name": "Bar", "components": [{"type": "Slider"}]}]}]})");
        WriteResource("scenes/Start.json", R"({"objects": [{"name": "Old"}]})");
        WriteResource("scenes/Level.json", R"({"objects": [{"name": "LevelRoot"}]})");
        WriteResource("scenes/GameUI.json", R"({"objects": [{"name": "UIRoot"}]})");
        SceneManager::LoadScene("Start");
    }
    // Steps until the change ends, watching the loading screen's bar.
    std::vector<float> RunChange(SceneChangeController* c, int maxFrames = 300) {
        std::vector<float> bars;
        for (int i = 0; i < maxFrames && c->IsChanging(); ++i) {
            // The history is copied before each step because the screen is destroyed during the
            // change and takes its record with it. A value set in the very step that removes the
            // screen would not be returned.
            if (auto* screen = FindObjectOfType<ChangeSceneLoading>()) bars = screen->barHistory();
            Step();
        }
        return bars;
    }
    // Names come in SceneManager's index order, so comparisons with this list check the order of
    // the scenes as well as the set.
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> out;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) out.push_back(SceneManager::GetSceneAt(i).name());
        return out;
    }
};

}  // namespace

TEST_F(SceneChangeTest, ChangeToLevelAndUiEndsWithExactlyThoseScenes) {
    auto* c = SceneChangeController::Instance();
    int finished = 0, midCalls = 0;
    c->m_finish = [&] { ++finished; };
    c->m_loadSceneMidAction = [&] { ++midCalls; };
    bool asyncRan = false;
    // The routine sets its flag only after a frame, so asyncRan proves that it was resumed and not
    // merely started. It reaches asyncRan through the closure, not through its own frame, so the
    // closure must stay alive until the routine ends.
    c->m_asyncLoadSceneFinish = [&asyncRan]() -> Routine {
        co_await NextFrame{};
        asyncRan = true;
    };
    c->StartChange({"Level", "GameUI"});
    std::vector<float> bars = RunChange(c);
    ASSERT_FALSE(c->IsChanging()) << "the change did not end";
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level", "GameUI"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
    EXPECT_EQ(FindObjectOfType<ChangeSceneLoading>(), nullptr);
    EXPECT_EQ(GameObject::Find("Old"), nullptr);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(midCalls, 1);
    EXPECT_TRUE(asyncRan);
    // Exact and in order: a skipped, added or repeated bar step fails here.
    EXPECT_EQ(bars, (std::vector<float>{0, 0.1f, 0.2f, 0.5f, 0.8f, 1}));
    // The finish callbacks serve one change and are cleared by it, while the mid action stays set
    // for the next change.
    EXPECT_FALSE(c->m_finish);
    EXPECT_FALSE(c->m_loadSceneFinish);
    EXPECT_FALSE(c->m_asyncLoadSceneFinish);
    EXPECT_TRUE(c->m_loadSceneMidAction) << "the mid action is kept";
    EXPECT_NE(GameObject::Find("SceneChangeController"), nullptr) << "the controller survives its own change";
}

TEST_F(SceneChangeTest, ThrowingFinishCallbackIsLoggedAndTheChangeCompletes) {
    test_support::LogCapture logs;
    auto* c = SceneChangeController::Instance();
    int finished = 0;
    c->m_loadSceneFinish = [] { throw std::runtime_error("finish failed"); };
    c->m_finish = [&] { ++finished; };
    c->StartChange({"Level", "GameUI"});
    RunChange(c);
    EXPECT_EQ(finished, 1);
    // One throw gives one error, and the change still goes on to m_finish.
    EXPECT_EQ(logs.Count(LogType::Error), 1);
    EXPECT_TRUE(logs.Contains("[tobi]加载场景结束前,回调报错,"));
    EXPECT_TRUE(logs.Contains("finish failed"));
    EXPECT_FALSE(c->m_loadSceneFinish);
}

// Whatever a requester's callback throws, std::exception or not, from the
// asynchronous finish routine too, is logged and the change still ends.
TEST_F(SceneChangeTest, AnythingACallbackThrowsIsLoggedAndTheChangeCompletes) {
    // The arming function is a plain pointer, so its lambdas capture nothing and get the
    // controller as an argument.
    struct Case {
        const char* label;
        void (*arm)(SceneChangeController&);
        const char* line;
    };
    const Case cases[] = {
        {"mid action throws an int",
         [](SceneChangeController& c) { c.m_loadSceneMidAction = [] { throw 42; }; },
         "[tobi]加载场景中回调报错:unknown exception"},
        {"finish-before throws a string",
         [](SceneChangeController& c) { c.m_loadSceneFinish = [] { throw std::string("x"); }; },
         "[tobi]加载场景结束前,回调报错,unknown exception"},
        {"async finish throws after a frame",
         [](SceneChangeController& c) {
             c.m_asyncLoadSceneFinish = []() -> Routine {
                 co_await NextFrame{};
                 throw std::runtime_error("async finish failed");
             };
         },
         "async finish failed"},
        {"async finish cannot be made",
         [](SceneChangeController& c) {
             // With no co_await in it, this lambda is an ordinary function: it throws during the
             // call and no Routine ever exists. The case above throws on resumption instead.
             c.m_asyncLoadSceneFinish = []() -> Routine { throw std::runtime_error("no routine"); };
         },
         "[tobi]加载场景结束前,异步回调报错,"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // Back to Start, so that Level and GameUI at the end can only come from this case's
        // change.
        SceneManager::LoadScene("Start");
        auto* c = SceneChangeController::Instance();
        // A mid action outlives its change, so the one that throws 42 would run again in the later
        // cases. This must come before arm, which may set a new one.
        c->m_loadSceneMidAction = nullptr;
        int finished = 0;
        c->m_finish = [&finished] {
            // Counted before the throw, so the count holds although the callback never returns
            // normally.
            ++finished;
            throw 7;  // the last callback may throw as well
        };
        k.arm(*c);
        test_support::LogCapture logs;
        c->StartChange({"Level", "GameUI"});
        RunChange(c);
        EXPECT_FALSE(c->IsChanging());
        EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level", "GameUI"}));
        EXPECT_EQ(FindObjectOfType<ChangeSceneLoading>(), nullptr) << "the loading screen is gone";
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(logs.Contains(k.line));
        EXPECT_TRUE(logs.Contains("[tobi]加载场景结束,回调报错,unknown exception"));
        EXPECT_FALSE(c->m_asyncLoadSceneFinish);
    }
}

// A change to a scene that is not in the build (a level's, or the loading
// screen's own) would hold the loading screen for ever: it is refused with an
// error line, the current scene stays and the halt names the scene.
TEST_F(SceneChangeTest, ChangeToASceneMissingFromTheBuildIsRefused) {
    struct Case {
        const char* label;
        std::vector<std::string> scenes;
        const char* loading;
        const char* missing;
    };
    const Case cases[] = {
        {"level scene", {"NoSuchLevel", "GameUI"}, "GameLoading", "NoSuchLevel"},
        {"loading scene", {"Level", "GameUI"}, "NoLoading", "NoLoading"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // Clears the halt so that the reason checked below comes from this case.
        GameHalt::ResetForTesting();
        auto* c = SceneChangeController::Instance();
        c->m_loadingSceneName = k.loading;
        test_support::LogCapture logs;
        c->StartChange(k.scenes);
        // A fixed number of steps, since RunChange would return at once when no change is under
        // way; a change begun by mistake gets time to show.
        Step(30);
        EXPECT_FALSE(c->IsChanging());
        EXPECT_EQ(FindObjectOfType<ChangeSceneLoading>(), nullptr);
        EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Start"});
        EXPECT_TRUE(logs.Contains(std::string("[tobi]场景不存在,不切换场景:") + k.missing));
        // Must be an ASSERT, as the next line dereferences the reason.
        ASSERT_TRUE(GameHalt::Reason());
        EXPECT_EQ(*GameHalt::Reason(), std::string("the scene '") + k.missing + "' is not in the build");
    }
}

// Start-up: the whole road from the first scene to GamePrepare, and a first
// scene without the application object.
#include <filesystem>

#include "flow/game_level_manager.h"
#include "flow/setup_game.h"
#include "game_flow_fixture.h"
#include "services/advertising.h"
#include "services/analytics_sdk_manager.h"

using namespace engine;
using game_flow_test::GameFlowTest;

namespace {
class SetupGameTest : public GameFlowTest {};
}  // namespace

TEST_F(SetupGameTest, FirstSceneReachesPrepareWithTheLevelAndTheInterface) {
    // A value other than 60 is set first, so the 60 checked below has to come from start-up.
    Application::setTargetFrameRate(30);
    // The capture begins before the load because start-up may log while the scene is still
    // loading.
    test_support::LogCapture logs;
    ASSERT_TRUE(SceneManager::LoadScene("StartGame").isLoaded());
    // The controller is looked up anew on every try and may be null in the early frames, so the
    // condition tests the pointer first.
    ASSERT_TRUE(StepUntil([] {
        auto* c = FindObjectOfType<GameController>();
        return c && c->GameState() == EGameState::GamePrepare;
    }));

    // StartGame and the loading screen are gone, and the level comes before the interface, which
    // makes it the active scene.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Level_3010101", "GameUI"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level_3010101");
    GameObject* app = GameObject::Find("_AppObject");
    ASSERT_NE(app, nullptr) << "the application object survives the change";
    EXPECT_TRUE(app->keepAcrossSceneChanges());
    EXPECT_EQ(SetupGame::m_gameObj.get(), app);
    EXPECT_NE(app->GetComponent<GameController>(), nullptr);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(logs.Count(LogType::Error), 0);
    // The count alone would not tell which error appeared, so each text is reported as a failure
    // of its own.
    for (auto& [type, text] : logs.lines) if (type == LogType::Error) ADD_FAILURE() << text;

    // Analytics: account (device ID, server Korvo, default profile type), then the game start.
    auto profile = ServiceCalls("TalkingData", "SetProfile");
    // Exactly one call is expected, and the assertion also guards the [0] accesses that follow.
    ASSERT_EQ(profile.size(), 1u);
    EXPECT_EQ(profile[0]["args"]["profileId"], "headless-device");
    EXPECT_EQ(profile[0]["args"]["gameServer"], "Korvo");
    EXPECT_EQ(profile[0]["args"]["type"], 1);
    auto progression = ServiceCalls("GameAnalytics", "AddProgressionEvent");
    ASSERT_EQ(progression.size(), 1u);
    EXPECT_EQ(progression[0]["args"]["progression"], "event_start_game");

    // Ads: the publisher's adapter is installed.
    ASSERT_NE(FindObjectOfType<Advertising>(), nullptr);
    ASSERT_TRUE(FindObjectOfType<Advertising>()->m_ad);
    EXPECT_STREQ(FindObjectOfType<Advertising>()->m_ad->SDKName(), "TemblaInterface");

    std::vector<std::string> lines = DebugLines(logs);
    // Gives the index of the first equal line, or lines.size() when there is none. A missing later
    // line would therefore pass the EXPECT_LT checks, which is why HasLine is asserted for all
    // three first.
    auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
    ASSERT_TRUE(HasLine(lines, "[Korvo] 游戏开始!!"));
    ASSERT_TRUE(HasLine(lines, "[ruko] TemblaInterface.Init()"));
    ASSERT_TRUE(HasLine(lines, "[Korvo] GameController.GamePrepare()  游戏准备"));
    EXPECT_LT(at("[Korvo] 游戏开始!!"), at("[ruko] TemblaInterface.Init()"));
    EXPECT_LT(at("[ruko] TemblaInterface.Init()"), at("[Korvo] GameController.GamePrepare()  游戏准备"));
}

TEST_F(SetupGameTest, WithoutTheApplicationObjectNothingStarts) {
    // The object is called AppObject without the leading underscore, so SetupGame runs but its
    // search for _AppObject fails.
    WriteResource("scenes/NoApp.json", R"({"objects": [{"name": "AppObject", "components": [{"type": "SetupGame"}]}]})");
    test_support::LogCapture logs;
    ASSERT_TRUE(SceneManager::LoadScene("NoApp").isLoaded());
    // The extra frames would let a delayed start show itself before the checks that nothing was
    // created.
    Step(30);

    EXPECT_EQ(logs.Count(LogType::Error), 1);
    EXPECT_TRUE(logs.Contains("[Korvo] Game Obj _AppObject is not exist! Exit this game"));
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"NoApp"});
    EXPECT_EQ(FindObjectOfType<AnalyticsSDKManager>(true), nullptr);
    EXPECT_EQ(FindObjectOfType<Advertising>(true), nullptr);
    EXPECT_EQ(FindObjectOfType<GameLevelManager>(true), nullptr);
    EXPECT_EQ(FindObjectOfType<SceneChangeController>(true), nullptr);
    // The player record must not even be read, and the loop below checks that neither save slot,
    // backup nor analytics log appeared on disk.
    EXPECT_FALSE(GameSaver::Instance().AlreadyLoaded());
    EXPECT_TRUE(AnalyticsLog::Instance().Lines().empty());
    for (const char* file : {"SaveData_1", "SaveData_1_BackUp", "Analytics.log"})
        EXPECT_FALSE(std::filesystem::exists(root_ / "data" / file)) << file;
    EXPECT_FALSE(GameObject::Find("AppObject")->keepAcrossSceneChanges());
}

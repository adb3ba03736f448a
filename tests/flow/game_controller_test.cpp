// The game-state controller: entry steps and their order, re-entry, ignored
// values, and the level index it reports.
#include "flow/event_manager.h"
#include "flow/game_level_manager.h"
#include "game_flow_fixture.h"
#include "services/analytics_sdk_manager.h"

using namespace engine;
using game_flow_test::GameFlowTest;

namespace {

// Runs the controller without loading any level scene: the level row is written straight into the
// level manager, and the events, log lines and recorded service calls are compared afterwards.
class GameControllerTest : public GameFlowTest {
protected:
    GameControllerTest() {
        AnalyticsSDKManager::Instance();  // its creation lines come before the captures
        AnalyticsLog::Instance().ClearForTesting();
    }
    // Sets only the current level row, since the controller's reports take their index from it. No
    // scene change starts, so the scene name is never loaded here.
    void SetLevelIndex(int index) {
        LEVEL_DATA row;
        row.ID = 3010199;
        row.INDEX = index;
        row.SCENE = "Level_X";
        GameLevelManager::Instance()->m_currentLevel = row;
    }
    // Counts the events of every state key and remembers the state each listener saw.
    void ListenToStateEvents() {
        // Keys 1 to 5 are the numbers of the states from GamePrepare to Shop. The lambda copies
        // key because it runs long after the loop has ended.
        for (int key = 1; key <= 5; ++key)
            EventManager::Instance()->AddListener(key, [this, key](IEvent&) {
                events.push_back(key);
                seen.push_back(GameController::Instance()->GameState());
                return true;
            });
    }
    // Joins status and progression name into one string per recorded call, in call order, so that
    // a test can compare the whole list at once and notice extra or missing calls.
    static std::vector<std::string> GaProgressions() {
        std::vector<std::string> out;
        for (auto& j : ServiceCalls("GameAnalytics", "AddProgressionEvent"))
            out.push_back(j["args"]["status"].get<std::string>() + " " + j["args"]["progression"].get<std::string>());
        return out;
    }
    GameController* controller = GameController::Instance();
    std::vector<int> events;
    std::vector<EGameState> seen;
};

struct EntryCase {
    EGameState state;
    const char* message;
    const char* analyticsLine;  // the analytics manager's debug line, or nullptr
    const char* gaProgression;  // what reaches GameAnalytics, or nullptr
};

// The level numbers in these texts match the index 3 that the test sets. GamePrepare reports
// nothing to analytics, while Shop writes a debug line but sends no progression.
const EntryCase kEntries[] = {
    {EGameState::GamePrepare, "[Korvo] GameController.GamePrepare()  游戏准备", nullptr, nullptr},
    {EGameState::GamePlaying, "[Korvo] GameController.GamePlaying()  游戏开始", "[Korvo] 进入关卡!! level idx = 3",
     "Start event_start_level3"},
    {EGameState::GameWin, "[Korvo] GameController.GameWin()  游戏胜利", "[Korvo] 关卡胜利!! level idx = 3 score = 0",
     "Complete event_finish_level3"},
    {EGameState::GameLose, "[Korvo] GameController.GameLose()  游戏失败", "[Korvo] 关卡失败!! level idx = 3",
     "Fail event_fail_level3"},
    {EGameState::Shop, "[Korvo] GameController.Shop()  游戏商城", "[Korvo] 打开商城界面", nullptr},
};

}  // namespace

TEST_F(GameControllerTest, EachStateLogsReportsAndRaisesItsEventWithTheStateAlreadyStored) {
    SetLevelIndex(3);
    ListenToStateEvents();
    for (const EntryCase& c : kEntries) {
        SCOPED_TRACE(EGameStateName(c.state));
        // Puts the controller back to None so that each row is a real change of state and does not
        // depend on the row before it.
        controller->m_gameState = EGameState::None;
        events.clear();
        seen.clear();
        AnalyticsLog::Instance().ClearForTesting();
        // Created anew for each row and after the clearing, so the first captured debug line
        // belongs to this state's entry.
        test_support::LogCapture logs;

        controller->ChangeState(c.state);

        EXPECT_EQ(controller->GameState(), c.state);
        // Listeners sit on all five keys, so a single entry also proves that no other state's
        // event was raised.
        EXPECT_EQ(events, std::vector<int>{static_cast<int>(c.state)}) << "one event, keyed by the state's number";
        EXPECT_EQ(seen, std::vector<EGameState>{c.state}) << "listeners see the new state";
        std::vector<std::string> lines = DebugLines(logs);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.message) << "the state's line comes first";
        if (c.analyticsLine) {
            // Stops the test before lines[1] is read when the second line is absent.
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[1], c.analyticsLine);
        }
        // A null expectation becomes an empty list, so states without a progression must send none
        // at all.
        EXPECT_EQ(GaProgressions(), c.gaProgression ? std::vector<std::string>{c.gaProgression} : std::vector<std::string>{});
        EXPECT_EQ(logs.Count(LogType::Error), 0);
    }
}

TEST_F(GameControllerTest, ReenteringPlayingRepeatsLineReportAndEventButNotTheChange) {
    SetLevelIndex(2);
    ListenToStateEvents();
    test_support::LogCapture logs;
    controller->ChangeState(EGameState::GamePlaying);
    controller->ChangeState(EGameState::GamePlaying);

    EXPECT_EQ(controller->GameState(), EGameState::GamePlaying);
    // Two entries of key 2: entering the state that is already current runs the entry steps again
    // in full. Code that calls ChangeState repeatedly therefore also repeats the reports.
    EXPECT_EQ(events, (std::vector<int>{2, 2}));
    std::vector<std::string> lines = DebugLines(logs);
    EXPECT_EQ(CountLine(lines, "[Korvo] GameController.GamePlaying()  游戏开始"), 2);
    EXPECT_EQ(CountLine(lines, "[Korvo] 进入关卡!! level idx = 2"), 2);
    EXPECT_EQ(GaProgressions(), (std::vector<std::string>{"Start event_start_level2", "Start event_start_level2"}));
    EXPECT_EQ(ServiceCalls("TalkingData", "MissionBegin").size(), 2u);
    // The change line is at information level, which is switched off.
    for (auto& [type, text] : logs.lines) EXPECT_EQ(text.find("UpdateState"), std::string::npos) << text;
}

TEST_F(GameControllerTest, NoneAndUnknownValuesChangeNothingLogNothingRaiseNothing) {
    // Starts from a state other than None, otherwise storing None by mistake would go unnoticed.
    controller->m_gameState = EGameState::GameWin;
    ListenToStateEvents();
    test_support::LogCapture logs;
    // 6 and -1 lie just outside the used range of 1 to 5 at either end, and None is refused in the
    // same way.
    for (EGameState s : {EGameState::None, static_cast<EGameState>(6), static_cast<EGameState>(-1)})
        controller->ChangeState(s);
    EXPECT_EQ(controller->GameState(), EGameState::GameWin);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(logs.lines.empty());
    EXPECT_TRUE(AnalyticsLog::Instance().Lines().empty());
}

TEST_F(GameControllerTest, PlayingAndGameOverQueriesFollowTheState) {
    struct Case {
        EGameState state;
        bool playing, over;
    };
    const Case cases[] = {{EGameState::None, false, false},        {EGameState::GamePrepare, false, false},
                          {EGameState::GamePlaying, true, false},  {EGameState::GameWin, false, true},
                          {EGameState::GameLose, false, true},     {EGameState::Shop, false, false}};
    for (const Case& c : cases) {
        // Writes the field directly, so no entry step runs and the two queries are tested alone.
        // Only GamePlaying counts as playing, and only GameWin and GameLose count as over.
        controller->m_gameState = c.state;
        EXPECT_EQ(controller->IsPlaying(), c.playing) << EGameStateName(c.state);
        EXPECT_EQ(controller->IsGameOver(), c.over) << EGameStateName(c.state);
    }
}

TEST_F(GameControllerTest, WithoutALevelTheIndexIsZeroAndNoServiceHearsOfTheLevel) {
    test_support::LogCapture logs;
    // Calls the entry methods directly, with no level row set. They store the state just as
    // ChangeState does, as the last check shows.
    controller->GamePlaying();
    controller->GameWin();
    std::vector<std::string> lines = DebugLines(logs);
    EXPECT_TRUE(HasLine(lines, "[Korvo] 进入关卡!! level idx = 0"));
    EXPECT_TRUE(HasLine(lines, "[Korvo] LevelStart 没有通过StartGame进入游戏，不知道关卡索引"));
    EXPECT_TRUE(HasLine(lines, "[Korvo] LevelComplete 没有通过StartGame进入游戏，不知道关卡索引"));
    // The manager still writes its debug lines with index 0, but it stops before the services, so
    // the analytics record stays empty.
    EXPECT_TRUE(AnalyticsLog::Instance().Lines().empty());
    EXPECT_EQ(controller->GameState(), EGameState::GameWin);
}

TEST(GameStateNames, EveryStateHasItsNameAndStrayValuesReadAsNone) {
    EXPECT_STREQ(EGameStateName(EGameState::GamePrepare), "GamePrepare");
    EXPECT_STREQ(EGameStateName(EGameState::GamePlaying), "GamePlaying");
    EXPECT_STREQ(EGameStateName(EGameState::GameWin), "GameWin");
    EXPECT_STREQ(EGameStateName(EGameState::GameLose), "GameLose");
    EXPECT_STREQ(EGameStateName(EGameState::Shop), "Shop");
    // A number without a state gets a readable name instead of a null pointer, so the result can
    // be printed without a check.
    EXPECT_STREQ(EGameStateName(static_cast<EGameState>(17)), "None");
}

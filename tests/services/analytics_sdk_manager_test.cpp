// The analytics dispatch: adapters and their order, the level-index window,
// custom events, and what reaches each service.
#include <regex>

#include "data/obj_item.h"
#include "services/analytics_sdk_manager.h"
#include "services/ga_sdk.h"
#include "services/talking_data_sdk.h"
#include "services_fixture.h"

using namespace engine;
using services_test::ServicesTest;

namespace {

// Records what the base's defaults send through CustomEvent.
class ProbeSDK final : public AnalyticsSDKBase {
public:
    const char* SDKName() const override { return "ProbeSDK"; }
    // Counts calls and starts nothing, so a test can tell that AddSDK initialises what it is
    // given.
    void Init() override { ++inits; }
    // Flattens an event into one string, "id key=value key=value", so that whole sequences compare
    // as a list. An empty value leaves nothing after the equals sign, as in "evt a=1 b=".
    void CustomEvent(const std::string& eventID, const std::vector<CustomEventArgs>& args) override {
        std::string text = eventID;
        for (auto& a : args) text += " " + a.m_evtKey + "=" + EventValueText(a.m_evtValue);
        events.push_back(text);
    }
    int inits = 0;
    std::vector<std::string> events;
};

// Throws from the game start hook alone; its other overrides do nothing, so one GameStart gives
// exactly one failure.
class ThrowingSDK final : public AnalyticsSDKBase {
public:
    const char* SDKName() const override { return "ThrowingSDK"; }
    void Init() override {}
    void OnGameStart() override { throw std::runtime_error("service down"); }
    void CustomEvent(const std::string&, const std::vector<CustomEventArgs>&) override {}
};

class AnalyticsTest : public ServicesTest {
protected:
    // Fetches the manager on first use and not in the constructor, so a test can open its
    // LogCapture first and see the adapters being added.
    AnalyticsSDKManager* Manager() {
        if (!manager) manager = AnalyticsSDKManager::Instance();
        return manager;
    }
    // The raw pointer is taken before the move, which empties the unique_ptr. The manager then
    // owns the probe, so the pointer is good only while the manager keeps it. The probe lands
    // behind the four built-in adapters.
    ProbeSDK* AddProbe() {
        auto probe = std::make_unique<ProbeSDK>();
        ProbeSDK* raw = probe.get();
        Manager()->AddSDK(std::move(probe));
        return raw;
    }
    // Depends on TalkingData being the first adapter, an order the first test pins. If that
    // changed, the cast would give nullptr.
    TalkingDataSDK* TalkingData() { return dynamic_cast<TalkingDataSDK*>(Manager()->SDKs()[0].get()); }
    AnalyticsSDKManager* manager = nullptr;
};

}  // namespace

TEST_F(AnalyticsTest, ManagerAddsFourInitialisedAdaptersInOrderAndNamesEach) {
    // Must come before the first Manager() call, which logs the added adapters.
    test_support::LogCapture logs;
    Manager();
    std::vector<std::string> names;
    for (auto& sdk : Manager()->SDKs()) names.push_back(sdk->SDKName());
    EXPECT_EQ(names, (std::vector<std::string>{"TalkingDataSDK", "GASDK", "AdjustSDK", "FacebookSDK"}));
    std::vector<std::string> added;
    for (auto& line : DebugLines(logs))
        if (line.rfind("[Korvo] 添加数据分析SDK：", 0) == 0) added.push_back(line);
    EXPECT_EQ(added, (std::vector<std::string>{"[Korvo] 添加数据分析SDK：TalkingDataSDK", "[Korvo] 添加数据分析SDK：GASDK",
                                               "[Korvo] 添加数据分析SDK：AdjustSDK", "[Korvo] 添加数据分析SDK：FacebookSDK"}));
    // Each service was started once, with its configuration.
    ASSERT_EQ(ServiceCalls("TalkingData", "Start").size(), 1u);
    EXPECT_EQ(ServiceCalls("TalkingData", "Start")[0]["args"]["channel"], "Android");
    EXPECT_EQ(ServiceCalls("GameAnalytics", "Initialize").size(), 1u);
    ASSERT_EQ(ServiceCalls("Adjust", "Start").size(), 1u);
    EXPECT_EQ(ServiceCalls("Adjust", "Start")[0]["args"]["environment"], "production");
    EXPECT_EQ(ServiceCalls("Adjust", "Start")[0]["args"]["logLevel"], "Error");
    ASSERT_EQ(ServiceCalls("Facebook", "Init").size(), 1u);
    EXPECT_EQ(ServiceCalls("Facebook", "Init")[0]["args"]["locale"], "en_US");
    EXPECT_EQ(ServiceCalls("Facebook", "ActivateApp").size(), 1u) << "activated once the service is up";
    EXPECT_EQ(TalkingData()->m_channel, "Android");
}

// The rows stand on both sides of each edge: 0 is refused and 1 passes, 50 passes and 51 is
// refused. The two sides give different reasons, an unknown level below and too many levels above.
TEST_F(AnalyticsTest, OnlyLevelIndexesOneToFiftyReachTheServices) {
    struct Case {
        int index;
        bool reported;
        const char* why;  // the line's tail when not reported
    };
    const Case cases[] = {{-1, false, "没有通过StartGame进入游戏，不知道关卡索引"},
                          {0, false, "没有通过StartGame进入游戏，不知道关卡索引"},
                          {1, true, nullptr},
                          {50, true, nullptr},
                          {51, false, "关卡数据过多，超出统计范围"}};
    ProbeSDK* probe = AddProbe();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Emptying the probe and the service log for each row makes the expected counts of three
        // belong to that row alone.
        probe->events.clear();
        AnalyticsLog::Instance().ClearForTesting();
        test_support::LogCapture logs;
        Manager()->LevelStart(c.index);
        Manager()->LevelComplete(c.index, 7);
        Manager()->LevelFail(c.index);
        std::vector<std::string> lines = DebugLines(logs);
        const std::string idx = std::to_string(c.index);
        // These lines are expected for refused indexes too: the manager logs the call itself
        // whether or not it passes the report on.
        EXPECT_EQ(CountLine(lines, "[Korvo] 进入关卡!! level idx = " + idx), 1);
        EXPECT_EQ(CountLine(lines, "[Korvo] 关卡胜利!! level idx = " + idx + " score = 7"), 1);
        EXPECT_EQ(CountLine(lines, "[Korvo] 关卡失败!! level idx = " + idx), 1);
        if (c.reported) {
            // The probe's event names differ from the manager's method names: LevelComplete(7)
            // style calls arrive as "LevelCompleted" with the level and the score as arguments.
            EXPECT_EQ(probe->events, (std::vector<std::string>{"LevelStart level=" + idx,
                                                               "LevelCompleted level=" + idx + " score=7",
                                                               "LevelFailed level=" + idx}));
            EXPECT_EQ(ServiceCalls("GameAnalytics", "AddProgressionEvent").size(), 3u);
            // Counted without a call name, so the three level reports must be all that TalkingData
            // received.
            EXPECT_EQ(ServiceCalls("TalkingData").size(), 3u);
        } else {
            EXPECT_TRUE(probe->events.empty());
            EXPECT_TRUE(AnalyticsLog::Instance().Lines().empty());
            // Each of the three methods gives the reason under its own name, so a refused index
            // logs it three times, once per method.
            for (const char* report : {"LevelStart", "LevelComplete", "LevelFail"})
                EXPECT_EQ(CountLine(lines, std::string("[Korvo] ") + report + " " + c.why), 1) << report;
        }
    }
}

TEST_F(AnalyticsTest, LevelThreeCompletedReachesGameAnalyticsAndTalkingDataInTheirTerms) {
    Manager();
    AnalyticsLog::Instance().ClearForTesting();
    test_support::LogCapture logs;
    Manager()->LevelComplete(3, 0);
    auto ga = ServiceCalls("GameAnalytics", "AddProgressionEvent");
    ASSERT_EQ(ga.size(), 1u);
    EXPECT_EQ(ga[0]["args"]["status"], "Complete");
    // GameAnalytics gets the level inside the event name, so level 3 ends as
    // "event_finish_level3", while TalkingData gets the bare number as the text "3".
    EXPECT_EQ(ga[0]["args"]["progression"], "event_finish_level3");
    auto td = ServiceCalls("TalkingData", "MissionCompleted");
    ASSERT_EQ(td.size(), 1u);
    EXPECT_EQ(td[0]["args"]["missionId"], "3");
    EXPECT_EQ(CountLine(DebugLines(logs), "<color=#FF0000> [TalkingData] 关卡完成!! eventID:关卡完成 关卡:3  分数：0 </color>"), 1);

    Manager()->LevelFail(4);
    auto failed = ServiceCalls("TalkingData", "MissionFailed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["args"]["cause"], "failed");
    // The log was not cleared after the completion, so both progression events are in it and
    // back() picks the later one, for level 4.
    EXPECT_EQ(ServiceCalls("GameAnalytics", "AddProgressionEvent").back()["args"]["progression"], "event_fail_level4");
}

TEST_F(AnalyticsTest, AdReportsBecomeGameAnalyticsAdEventsForRewardedVideo) {
    Manager();
    // Clearing after the manager exists also removes TalkingData's start call, without which the
    // final check for an empty list could not hold.
    AnalyticsLog::Instance().ClearForTesting();
    Manager()->AdBegin("shop");
    Manager()->AdSuccess("shop");
    Manager()->AdFail("shop");
    Manager()->AdClick("shop");
    std::vector<std::string> actions;
    // The calls come back in the order they were made, so the list of actions also pins which
    // report becomes which action: begin is Show, success RewardReceived, fail FailedShow and
    // click Clicked.
    for (auto& j : ServiceCalls("GameAnalytics", "AddAdEvent")) {
        EXPECT_EQ(j["args"]["adType"], "RewardedVideo");
        EXPECT_EQ(j["args"]["adPlacement"], "shop");
        actions.push_back(j["args"]["action"]);
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"Show", "RewardReceived", "FailedShow", "Clicked"}));
    EXPECT_TRUE(ServiceCalls("TalkingData").empty()) << "TalkingData takes no ad reports";
}

TEST_F(AnalyticsTest, CustomEventLogsEachArgumentAndEmptyIdsDoNothing) {
    ProbeSDK* probe = AddProbe();
    test_support::LogCapture logs;
    // An empty std::any is a valid value and turns into empty text, both in the log line and in
    // what the adapter receives.
    Manager()->CustomEvent("evt", {{"a", 1}, {"b", std::any()}});
    Manager()->CustomEvent("", {{"a", 1}});
    // The full list is compared, so the call with the empty id must add no line. Each argument's
    // text ends in four spaces, the last one included, hence the blanks that close the expected
    // line.
    EXPECT_EQ(DebugLines(logs),
              std::vector<std::string>{"[Korvo] 自定义事件 事件名称 = evt, 事件参数 = 参数名:a  参数：1    参数名:b  参数：    "});
    EXPECT_EQ(probe->events, std::vector<std::string>{"evt a=1 b="});
}

// The first calls travel through the manager and the rest go straight to the probe, but all end in
// its CustomEvent. Names and keys are compared letter by letter. AdBegin is given just a
// placement, so ad_reason and ad_sdk arrive blank.
TEST_F(AnalyticsTest, BaseDefaultsNameTheirEventsAndArguments) {
    ProbeSDK* probe = AddProbe();
    EXPECT_EQ(probe->inits, 1) << "an added adapter is initialised";
    Manager()->GameStart();
    Manager()->ShopOpen();
    Manager()->AdBegin("p");
    Manager()->AdSuccess("p");
    Manager()->AdFail("p");
    Manager()->AdClick("p");
    probe->OnRewardAdFinished();
    probe->OnIntersitialAdFinished();
    probe->OnUnlockItem(2010102);
    // The 9 does not show up in the event: both reward calls send a name without arguments.
    probe->GetMainHomeTimeReward(9);
    probe->GetWinGameReward(9);
    probe->OnLevelUp(4);
    // An ObjItem can be an argument value too; it is sent in its text form, "ObjItem(2010101,
    // 30)".
    probe->OnUpgrade("speed", ObjItem(2010101, 30));
    probe->OnPurchaseSuccess("o-1");
    EXPECT_EQ(probe->events, (std::vector<std::string>{
                                 "GameStart",
                                 "shop_open",
                                 "ad_begin ad_scene=p ad_reason= ad_sdk=",
                                 "ad_finished ad_scene=p ad_sdk=",
                                 "ad_failed ad_scene=p failed_reason= ad_sdk=",
                                 "ad_click ad_scene=p ad_sdk=",
                                 "adv_show_success",
                                 "adi_show_success",
                                 "unlock_item itme_id=2010102",
                                 "click_mainhome_reward_ad",
                                 "click_win_game_reward_ad",
                                 "level_up level=4",
                                 "upgrade upgrade item=speed spend item=ObjItem(2010101, 30)",
                                 "purchase_succeed order_id=o-1",
                             }));
}

// No arguments yield an empty optional and not an empty map. Of the three given next, the one with
// the blank key is dropped, which leaves two entries.
TEST_F(AnalyticsTest, EventArgumentsDictionaryIsNoneWhenEmptyAndSkipsEmptyKeys) {
    EXPECT_FALSE(AnalyticsSDKBase::GetEventArgsDictionary({}).has_value());
    auto dict = AnalyticsSDKBase::GetEventArgsDictionary({{"level", std::string("3")}, {"", 5}, {"score", 2}});
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(dict->size(), 2u);
    // any_cast needs the exact stored type and throws otherwise, so these lines also show that the
    // values keep their types and are not turned into text.
    EXPECT_EQ(std::any_cast<std::string>(dict->at("level")), "3");
    EXPECT_EQ(std::any_cast<int>(dict->at("score")), 2);
    EXPECT_EQ(CustomEventArgs("k", 2.5f).ToString(), "EventArg: Key = k   Value = 2.5");
    EXPECT_EQ(CustomEventArgs("k", true).ToString(), "EventArg: Key = k   Value = True");
}

TEST_F(AnalyticsTest, TalkingDataPurchaseCarriesItsOwnOrderIdWhateverTheCallerGave) {
    // The account has to be set first, because its id opens the order number.
    Manager()->SetAccount("acc7", "Ann", "Korvo", "None");
    TalkingData()->OnRequestPurchase("caller-order", "gems", 0.99, "USD", 100, "store");
    auto charge = ServiceCalls("TalkingData", "ChargeRequest");
    ASSERT_EQ(charge.size(), 1u);
    // The match results keep iterators into this string, so it must be a named variable that
    // outlives them.
    const std::string order = charge[0]["args"]["orderId"];
    std::smatch m;
    // The id is the account, a run of digits and one or two more digits, joined by dashes.
    // "caller-order" does not fit this pattern, so a match proves that the caller's id was
    // replaced.
    ASSERT_TRUE(std::regex_match(order, m, std::regex(R"(acc7-(\d+)-(\d{1,2}))"))) << order;
    EXPECT_LT(std::stoi(m[2]), 100);
    EXPECT_EQ(charge[0]["args"]["iapId"], "gems");
    // The base form, for adapters without an account.
    ProbeSDK probe;
    EXPECT_TRUE(std::regex_match(probe.GetOrderID(), std::regex(R"(10001-\d+-\d{1,2})"))) << probe.GetOrderID();
}

// The platform name is matched with its exact case: "Wechat" gives type 6, but "wechat" falls back
// to 1, the same as "None". An empty account is replaced by the device id for TalkingData.
TEST_F(AnalyticsTest, TalkingDataProfileFollowsTheLoginPlatformAndFallsBackToTheDevice) {
    struct Case {
        const char* account;
        const char* platform;
        const char* expectedId;
        int type;
    };
    const Case cases[] = {{"", "None", "headless-device", 1},
                          {"u1", "Wechat", "u1", 6},
                          {"u2", "FaceBook", "u2", 3},
                          {"u3", "wechat", "u3", 1}};
    for (const Case& c : cases) {
        // Cleared for each row so that exactly one SetProfile and one SetCustomId can be demanded.
        AnalyticsLog::Instance().ClearForTesting();
        Manager()->SetAccount(c.account, "Name", "Srv", c.platform);
        auto profile = ServiceCalls("TalkingData", "SetProfile");
        ASSERT_EQ(profile.size(), 1u) << c.platform;
        EXPECT_EQ(profile[0]["args"]["profileId"], c.expectedId);
        EXPECT_EQ(profile[0]["args"]["type"], c.type) << c.platform;
        EXPECT_EQ(profile[0]["args"]["gameServer"], "Srv");
        EXPECT_EQ(TalkingData()->m_accountID, c.expectedId);
        auto ga = ServiceCalls("GameAnalytics", "SetCustomId");
        ASSERT_EQ(ga.size(), 1u);
        // GameAnalytics gets the account as given. In the first row that is the empty text, while
        // TalkingData's profile id is "headless-device".
        EXPECT_EQ(ga[0]["args"]["userId"], c.account);
    }
}

TEST_F(AnalyticsTest, TalkingDataLevelUpNeedsAProfile) {
    // Before SetAccount there is no profile to carry a level, so the call must pass without
    // sending anything.
    TalkingData()->OnLevelUp(3);
    EXPECT_TRUE(ServiceCalls("TalkingData", "SetProfileLevel").empty());
    // Even an empty account creates a profile, under the device id, and that is enough for the
    // next level-up to be sent.
    Manager()->SetAccount("", "", "Korvo", "None");
    TalkingData()->OnLevelUp(3);
    auto up = ServiceCalls("TalkingData", "SetProfileLevel");
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0]["args"]["level"], 3);
    // The level is kept in the stored account as well as sent to the service.
    EXPECT_EQ(TalkingData()->m_account->level, 3);
}

TEST_F(AnalyticsTest, AnAdapterThatThrowsIsLoggedAndTheOthersStillHearTheReport) {
    // The throwing adapter goes in ahead of the probe. Reports run through the adapters in the
    // order added, so the probe hearing GameStart shows that the loop went on past the exception.
    Manager()->AddSDK(std::make_unique<ThrowingSDK>());
    ProbeSDK* probe = AddProbe();
    AnalyticsLog::Instance().ClearForTesting();
    test_support::LogCapture logs;
    Manager()->GameStart();
    // One error per failed adapter, with the exception's own text in the log.
    EXPECT_EQ(logs.Count(LogType::Error), 1);
    EXPECT_TRUE(logs.Contains("service down"));
    EXPECT_EQ(probe->events, std::vector<std::string>{"GameStart"});
    // GameAnalytics stands before the throwing adapter and counts the game start as a progression
    // event.
    EXPECT_EQ(ServiceCalls("GameAnalytics", "AddProgressionEvent").size(), 1u);
}

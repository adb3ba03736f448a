// The ad facade: one advertisement at a time, the analytics course of each,
// delivery in the next frame on the main thread, whichever thread the
// adapter reports from.
#include <thread>

#include "services/ad_platform_base.h"
#include "services/advertising.h"
#include "services/analytics_sdk_manager.h"
#include "services/tembla_interface.h"
#include "services_fixture.h"

using namespace engine;
using services_test::ServicesTest;

namespace {

// An adapter that keeps the end step to report it when the test says.
class HeldAdapter final : public IAdvertiseSDK {
public:
    const char* SDKName() const override { return "HeldAdapter"; }
    // Stores the callback without running it, so the ad stays open until the test calls finish.
    // Another show would overwrite the stored callback, so a test that needs the earlier one
    // copies it first.
    void ShowRewardVideo(std::function<void(bool)> callback, const std::string& position) override {
        finish = std::move(callback);
        ++shows;
    }
    // The interstitial's end takes no result, so it is held apart from the rewarded one; both
    // kinds add to the same shows count.
    void ShowInterstitial(std::function<void()> callback, const std::string& position) override {
        interstitialDone = std::move(callback);
        ++shows;
    }
    std::function<void(bool)> finish;
    std::function<void()> interstitialDone;
    int shows = 0;
};

// Its show methods do nothing, as the test that uses it looks at construction and at what the base
// answers.
class TestNetwork final : public ADPlatformBase {
public:
    using ADPlatformBase::ADPlatformBase;
    const char* SDKName() const override { return "TestNetwork"; }
    void ShowRewardVideo(std::function<void(bool)>, const std::string&) override {}
    void ShowInterstitial(std::function<void()>, const std::string&) override {}
};

class AdvertisingTest : public ServicesTest {
protected:
    // The manager is fetched before the log is cleared, so the calls its adapters make while
    // starting do not count in a test.
    AdvertisingTest() {
        AnalyticsSDKManager::Instance();
        AnalyticsLog::Instance().ClearForTesting();
    }
    // The ad reports the analytics manager logged, in order ("begin p", ...).
    static std::vector<std::string> AdReports(const test_support::LogCapture& logs) {
        // Maps the start of each report line to a short word. "[Korvo] 开始播放广告 adScene = shop"
        // becomes "begin shop", while the facade's own line with "Position =" matches no prefix
        // and is left out.
        const std::pair<const char*, const char*> kinds[] = {{"[Korvo] 点击广告详情页 adScene = ", "click "},
                                                             {"[Korvo] 开始播放广告 adScene = ", "begin "},
                                                             {"[Korvo] 广告播放结束 adScene = ", "success "},
                                                             {"[Korvo] 广告播放失败 adScene = ", "fail "}};
        std::vector<std::string> out;
        // Walking the lines in the outer loop keeps the order of the log. rfind with position 0
        // matches at the very start, so a prefix further along a line does not count.
        for (const std::string& line : DebugLines(logs))
            for (auto& [prefix, name] : kinds)
                if (line.rfind(prefix, 0) == 0) out.push_back(name + line.substr(std::string(prefix).size()));
        return out;
    }
    // A default member initializer runs before the constructor body, so the facade is fetched
    // ahead of the analytics manager.
    Advertising* ads = Advertising::Instance();
};

}  // namespace

// This adapter reports the end from inside the show call, so click, begin and success are all
// logged when ShowRewardVideo returns. The requester's answer still waits for the next frame.
TEST_F(AdvertisingTest, PublisherAdapterGrantsARewardedVideoAtOnceAndTheRequesterHearsNextFrame) {
    TemblaInterface::Init();
    test_support::LogCapture logs;
    std::vector<bool> results;
    ads->ShowRewardVideo("double_cash", [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(AdReports(logs), (std::vector<std::string>{"click double_cash", "begin double_cash", "success double_cash"}));
    EXPECT_TRUE(results.empty()) << "not before the next per-frame step";
    Step();
    EXPECT_EQ(results, std::vector<bool>{true});
    // Read after the answer has gone out: the record is blank again, which is what lets the
    // request below be accepted.
    AdvertiseData after = ads->AdData();
    EXPECT_TRUE(after.position.empty());
    EXPECT_FALSE(after.isPlaying);
    EXPECT_FALSE(after.isFinished);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    ads->ShowRewardVideo("again", [&](bool ok) { results.push_back(ok); });  // accepted again
    Step();
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
}

TEST_F(AdvertisingTest, SecondRequestWhileOneIsPlayingIsDroppedAndNeverAnswered) {
    auto adapter = std::make_shared<HeldAdapter>();
    ads->SetSDK(adapter);
    int first = 0, second = 0;
    test_support::LogCapture logs;
    ads->ShowRewardVideo("first", [&](bool) { ++first; });
    // The adapter is not called for this request, so its finish still belongs to "first" and the
    // end reported below answers that one.
    ads->ShowRewardVideo("second", [&](bool) { ++second; });
    EXPECT_EQ(CountLine(DebugLines(logs), "[Korvo] 当前已有广告正在播放 Position = first"), 1);
    EXPECT_EQ(adapter->shows, 1);
    EXPECT_EQ(AdReports(logs), (std::vector<std::string>{"click first", "begin first"})) << "nothing for the dropped one";
    adapter->finish(true);
    // Extra frames give a wrongly queued answer to "second" time to show up.
    Step(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(AdvertisingTest, FailedRewardedVideoAnswersFalseNextFrameAndReportsTheFailure) {
    auto adapter = std::make_shared<HeldAdapter>();
    ads->SetSDK(adapter);
    std::vector<bool> results;
    ads->ShowRewardVideo("revive", [&](bool ok) { results.push_back(ok); });
    Step(2);
    EXPECT_TRUE(results.empty()) << "no answer before the adapter reports";
    // Capturing starts after the request, so its click and begin lines are not in the list and the
    // failure stands alone.
    test_support::LogCapture logs;
    // Reported on the main thread, the end reaches analytics at once; the callback alone is put
    // off to the next frame.
    adapter->finish(false);
    EXPECT_EQ(AdReports(logs), std::vector<std::string>{"fail revive"});
    EXPECT_TRUE(results.empty());
    Step();
    EXPECT_EQ(results, std::vector<bool>{false});
}

// The end callback of an interstitial carries no result, so reaching it is the success. Neither
// click nor begin is sent to analytics, though the facade logs its own start line.
TEST_F(AdvertisingTest, AnInterstitialThatEndsCountsAsSuccessWithoutClickOrBegin) {
    TemblaInterface::Init();
    test_support::LogCapture logs;
    int done = 0;
    ads->ShowInterstitial("level_end", [&] { ++done; });
    EXPECT_EQ(CountLine(DebugLines(logs), "[Korvo] 开始播放广告 Position = level_end"), 1);
    EXPECT_EQ(AdReports(logs), std::vector<std::string>{"success level_end"});
    EXPECT_EQ(done, 0);
    Step();
    EXPECT_EQ(done, 1);
    Step();
    EXPECT_EQ(done, 1) << "delivered once";
}

// The click is reported before an adapter is needed, begin is not. The position is stored while
// isPlaying stays false, so the next request replaces it and is not refused.
TEST_F(AdvertisingTest, WithoutAnAdapterTheRequestIsRecordedButNeverPlayedOrAnswered) {
    test_support::LogCapture logs;
    int calls = 0;
    ads->ShowRewardVideo("nowhere", [&](bool) { ++calls; });
    EXPECT_EQ(AdReports(logs), std::vector<std::string>{"click nowhere"});
    EXPECT_EQ(ads->AdData().position, "nowhere");
    EXPECT_FALSE(ads->AdData().isPlaying);
    Step(5);
    EXPECT_EQ(calls, 0);
    ads->ShowRewardVideo("next", [&](bool) { ++calls; });  // not blocked: nothing is playing
    EXPECT_EQ(ads->AdData().position, "next");
}

// Reports arriving off the main thread are held until the next frame, and then both analytics and
// the requester hear of them there. This differs from an end reported on the main thread, which
// analytics hears of immediately.
TEST_F(AdvertisingTest, AnEndReportedFromAnotherThreadIsDeliveredOnceOnTheMainThread) {
    auto adapter = std::make_shared<HeldAdapter>();
    ads->SetSDK(adapter);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> calledOn;
    std::vector<bool> results;
    ads->ShowRewardVideo("thread", [&](bool ok) {
        calledOn.push_back(std::this_thread::get_id());
        results.push_back(ok);
    });
    test_support::LogCapture logs;
    // The thread gets its own copy of the function and so does not touch the adapter.
    std::function<void(bool)> finish = adapter->finish;
    std::thread network([finish] {
        finish(true);
        finish(true);  // a second report of the same ad is ignored
    });
    // Joining first orders all the thread did before the checks, so reading results here cannot
    // race with it.
    network.join();
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(AdReports(logs).empty()) << "analytics hears of it on the main thread";
    Step();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(calledOn, std::vector<std::thread::id>{mainThread});
    EXPECT_EQ(AdReports(logs), std::vector<std::string>{"success thread"});
    // More frames would bring out a second delivery if the repeated report had been queued too.
    Step(2);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(AdvertisingTest, AStaleEndOfAnEarlierAdIsIgnored) {
    auto adapter = std::make_shared<HeldAdapter>();
    ads->SetSDK(adapter);
    std::vector<std::string> answered;
    ads->ShowRewardVideo("one", [&](bool) { answered.push_back("one"); });
    // The copy has to be taken now, since the second show overwrites adapter->finish.
    std::function<void(bool)> firstFinish = adapter->finish;
    firstFinish(true);
    Step();
    ads->ShowRewardVideo("two", [&](bool) { answered.push_back("two"); });
    // If an end were not tied to its own ad, this false would answer "two" and close it.
    firstFinish(false);  // late and for the old ad
    Step(2);
    EXPECT_EQ(answered, std::vector<std::string>{"one"});
    EXPECT_TRUE(ads->AdData().isPlaying) << "the second ad is still waiting for its own end";
}

TEST_F(AdvertisingTest, ARequesterMayAskForTheNextAdFromItsCallback) {
    TemblaInterface::Init();
    int rewards = 0;
    // The inner request is accepted only if the finished ad is cleared before its callback runs.
    // Otherwise it would be dropped as a second request and rewards would stay at 1.
    ads->ShowRewardVideo("chain", [&](bool) {
        if (++rewards == 1) ads->ShowRewardVideo("chain", [&](bool) { ++rewards; });
    });
    // The first answer comes in the first frame and the chained one in a later frame, so a single
    // step would not do.
    Step(3);
    EXPECT_EQ(rewards, 2);
}

TEST_F(AdvertisingTest, PublisherAdapterLogsItsCallsAndEvents) {
    // Starts before Init, whose own line is among those counted.
    test_support::LogCapture logs;
    TemblaInterface::Init();
    TemblaInterface::TemblaEvent("Ad", "Show", "shop");
    ads->ShowRewardVideo("shop", [](bool) {});
    std::vector<std::string> lines = DebugLines(logs);
    EXPECT_EQ(CountLine(lines, "[ruko] TemblaInterface.Init()"), 1);
    EXPECT_EQ(CountLine(lines, "<color=red>[ruko] TemblaEvent Ad:Show:shop</color>"), 1);
    EXPECT_EQ(CountLine(lines, "<color=red>[ruko] TemblaInterface.ShowRewardVideo position:shop</color>"), 1);
}

// One capture serves both objects, so the absence of errors for the first platform must be checked
// before the second is built. The missing credentials come out in the constructor: it logs the
// platform's name and leaves the optional data empty.
TEST_F(AdvertisingTest, NetworkAdapterWithoutCredentialsLogsAndKeepsNoData) {
    test_support::LogCapture logs;
    TestNetwork known(ADPlatform::AnyThink);
    EXPECT_EQ(logs.Count(LogType::Error), 0);
    EXPECT_EQ(known.Platform(), ADPlatform::AnyThink);
    EXPECT_TRUE(known.CanShowRewardVideo());
    TestNetwork unknown(ADPlatform::Union);
    EXPECT_TRUE(logs.Contains("[Korvo] 没有填充平台信息：Union"));
    EXPECT_FALSE(unknown.m_platfromData.has_value());
}

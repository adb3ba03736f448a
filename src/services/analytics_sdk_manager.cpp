/*
 * Fans each game report out to a list of analytics adapters. The constructor fills the list
 * through AddSDK, so the adapters are initialised before the first report can arrive. A report
 * method typically logs, filters level indexes, opens a ReportScope where the log should name the
 * cause, and then runs ForEachSDK. The adapters translate the report for their clients, and
 * exceptions derived from std::exception are stopped at each adapter so that the loop goes on.
 */
#include "services/analytics_sdk_manager.h"

#include "services/analytics_log.h"

#include "foundation/debugger.h"
#include "services/adjust_sdk.h"
#include "services/analytics_clients.h"
#include "services/facebook_sdk.h"
#include "services/ga_sdk.h"
#include "services/talking_data_sdk.h"

ENGINE_REGISTER_COMPONENT(AnalyticsSDKManager);

using KX::Debugger;

namespace {

// Only indexes 1..50 are reported; the line says why another is not.
bool LevelReported(const char* report, int idx) {
    // Zero and negative indexes mean that the level index is not known, as the message says.
    if (idx <= 0) {
        Debugger::LogDebug("[Korvo] {0} 没有通过StartGame进入游戏，不知道关卡索引", report);
        return false;
    }
    // The limit is inclusive: 50 is reported and 51 is not.
    if (idx > AnalyticsSDKManager::kMaxReportedLevel) {
        Debugger::LogDebug("[Korvo] {0} 关卡数据过多，超出统计范围", report);
        return false;
    }
    return true;
}

}  // namespace

AnalyticsSDKManager::AnalyticsSDKManager() {
    AddSDK(std::make_unique<TalkingDataSDK>(AnalyticsClients::TalkingData()));
    AddSDK(std::make_unique<GASDK>(AnalyticsClients::GameAnalytics()));
    AddSDK(std::make_unique<AdjustSDK>(AnalyticsClients::Adjust()));
    AddSDK(std::make_unique<FacebookSDK>(AnalyticsClients::Facebook()));
}

AnalyticsSDKManager::~AnalyticsSDKManager() = default;

// Takes ownership of the adapter; a null pointer is ignored. The adapter joins the end of the
// list, so it receives reports after those added earlier.
void AnalyticsSDKManager::AddSDK(std::unique_ptr<AnalyticsSDKBase> sdk) {
    if (!sdk) return;
    // Cleared before Init, so an adapter whose Init throws before setting the credential is left
    // with an empty one.
    sdk->m_sdkID = "";
    try {
        sdk->Init();
    } catch (const std::exception& e) {
        Debugger::LogError("[Korvo] 数据分析SDK初始化失败 {0}:{1}", sdk->SDKName(), Debugger::ExceptionFullText(e));
    }
    // The credential stays out of the line.
    Debugger::LogDebug("[Korvo] 添加数据分析SDK：{0}", sdk->SDKName());
    // Reached even when Init threw: the adapter stays in the list and still gets later reports.
    m_sdks.push_back(std::move(sdk));
}

// Defined in this source file, so it can be used only here. A report must not add an adapter,
// because growing m_sdks during the loop would invalidate its iterators. The try block sits inside
// the loop; around it, one failure would end the report for the remaining adapters.
template <class F> void AnalyticsSDKManager::ForEachSDK(const F& report) {
    for (auto& sdk : m_sdks) {
        try {
            report(*sdk);
        } catch (const std::exception& e) {
            Debugger::LogError("[Korvo] 数据分析SDK报错 {0}:{1}", sdk->SDKName(), Debugger::ExceptionFullText(e));
        }
    }
}

// Only writes a debug line; the adapters were already initialised by the constructor.
void AnalyticsSDKManager::Init() { Debugger::LogDebug("[Korvo] AnalyticsSDKManager初始化"); }

void AnalyticsSDKManager::SetAccount(const std::string& accountID, const std::string& accountName,
                                     const std::string& serverName, const std::string& loginPlatform) {
    // Opens no ReportScope, so lines recorded from here carry no report of their own.
    ForEachSDK([&](AnalyticsSDKBase& s) { s.SetAccount(accountID, accountName, serverName, loginPlatform); });
}

void AnalyticsSDKManager::GameStart() {
    Debugger::LogDebug("[Korvo] 游戏开始!!");
    // Must be a named local: it has to outlive the ForEachSDK call for the recorded lines to carry
    // the report name.
    AnalyticsLog::ReportScope report("GameStart");
    ForEachSDK([](AnalyticsSDKBase& s) { s.OnGameStart(); });
}

void AnalyticsSDKManager::LevelStart(int idx) {
    Debugger::LogDebug("[Korvo] 进入关卡!! level idx = {0}", idx);
    // Checked after the debug line, so level 51 still shows in the debug log, followed by the
    // reason it goes no further.
    if (!LevelReported("LevelStart", idx)) return;
    AnalyticsLog::ReportScope report("LevelStart", {{"level", idx}});
    // Adapters take the level as text: 7 becomes "7", which GASDK appends to make
    // event_start_level7.
    const std::string text = std::to_string(idx);
    ForEachSDK([&](AnalyticsSDKBase& s) { s.OnLevelStart(text); });
}

void AnalyticsSDKManager::LevelComplete(int idx, int score) {
    Debugger::LogDebug("[Korvo] 关卡胜利!! level idx = {0} score = {1}", idx, score);
    if (!LevelReported("LevelComplete", idx)) return;
    // The scope keeps the score even for adapters that leave it out, such as GASDK, so it can
    // still be read in their recorded lines.
    AnalyticsLog::ReportScope report("LevelComplete", {{"level", idx}, {"score", score}});
    const std::string text = std::to_string(idx);
    ForEachSDK([&](AnalyticsSDKBase& s) { s.OnLevelCompleted(text, score); });
}

void AnalyticsSDKManager::LevelFail(int idx) {
    Debugger::LogDebug("[Korvo] 关卡失败!! level idx = {0}", idx);
    if (!LevelReported("LevelFail", idx)) return;
    AnalyticsLog::ReportScope report("LevelFail", {{"level", idx}});
    const std::string text = std::to_string(idx);
    ForEachSDK([&](AnalyticsSDKBase& s) { s.OnLevelFailed(text); });
}

void AnalyticsSDKManager::ShopOpen() {
    Debugger::LogDebug("[Korvo] 打开商城界面");
    AnalyticsLog::ReportScope report("ShopOpen");
    ForEachSDK([](AnalyticsSDKBase& s) { s.OnShopOpened(); });
}

void AnalyticsSDKManager::AdBegin(const std::string& adScene) {
    Debugger::LogDebug("[Korvo] 开始播放广告 adScene = {0}", adScene);
    // The caller gives only the scene, so the reason and the ad SDK name go out as empty strings.
    // The other ad reports do likewise, and none of them opens a ReportScope.
    ForEachSDK([&](AnalyticsSDKBase& s) { s.OnAdBegin(adScene, "", ""); });
}

void AnalyticsSDKManager::AdSuccess(const std::string& adScene) {
    Debugger::LogDebug("[Korvo] 广告播放结束 adScene = {0}", adScene);
    ForEachSDK([&](AnalyticsSDKBase& s) { s.OnAdFinished(adScene, ""); });
}

void AnalyticsSDKManager::AdFail(const std::string& adScene) {
    Debugger::LogDebug("[Korvo] 广告播放失败 adScene = {0}", adScene);
    ForEachSDK([&](AnalyticsSDKBase& s) { s.OnAdFailed(adScene, "", ""); });
}

void AnalyticsSDKManager::AdClick(const std::string& adScene) {
    Debugger::LogDebug("[Korvo] 点击广告详情页 adScene = {0}", adScene);
    ForEachSDK([&](AnalyticsSDKBase& s) { s.OnAdClicked(adScene, ""); });
}

std::string AnalyticsSDKManager::ArgsText(const std::vector<CustomEventArgs>& args) {
    std::string text;
    // An argument level with the int 3 gives "参数名:level  参数：3" and four trailing spaces, which
    // separate it from the next one.
    for (const CustomEventArgs& a : args) text += "参数名:" + a.m_evtKey + "  参数：" + EventValueText(a.m_evtValue) + "    ";
    return text;
}

void AnalyticsSDKManager::CustomEvent(const std::string& eventID, const std::vector<CustomEventArgs>& args) {
    // An event without a name is dropped before anything is logged or sent.
    if (eventID.empty()) return;
    Debugger::LogDebug("[Korvo] 自定义事件 事件名称 = {0}, 事件参数 = {1}", eventID, ArgsText(args));
    ForEachSDK([&](AnalyticsSDKBase& s) { s.CustomEvent(eventID, args); });
}

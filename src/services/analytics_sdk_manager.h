// AnalyticsSDKManager: the game's one entry point for usage statistics.
//
// Created with its four adapters (TalkingData, GameAnalytics, Adjust,
// Facebook, in that order), each initialised as it is added. Every report
// writes its debug line, then goes to every adapter in list order. Level
// reports reach the adapters only for indexes 1 to 50; a report that throws
// in one adapter is logged and the others still get it. Main thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/component_singleton.h"
#include "platform/engine.h"
#include "services/analytics_sdk_base.h"

class AnalyticsSDKManager : public ComponentSingleton<AnalyticsSDKManager> {
    ENGINE_COMPONENT(AnalyticsSDKManager)

    static constexpr int kMaxReportedLevel = 50;

    AnalyticsSDKManager();
    ~AnalyticsSDKManager() override;

    bool m_isDebug = false;  // nothing reads it

    void Reflect(engine::Reflector& r) override { r.Field("m_isDebug", m_isDebug); }

    void Init();
    void SetAccount(const std::string& accountID, const std::string& accountName, const std::string& serverName,
                    const std::string& loginPlatform);
    void GameStart();
    void LevelStart(int idx);
    void LevelComplete(int idx, int score);
    void LevelFail(int idx);
    void ShopOpen();
    void AdBegin(const std::string& adScene);
    void AdSuccess(const std::string& adScene);
    void AdFail(const std::string& adScene);
    void AdClick(const std::string& adScene);
    void CustomEvent(const std::string& eventID, const std::vector<CustomEventArgs>& args);

    const std::vector<std::unique_ptr<AnalyticsSDKBase>>& SDKs() const { return m_sdks; }
    // Adds (and initialises) an adapter after the standard four: tools and tests.
    void AddSDK(std::unique_ptr<AnalyticsSDKBase> sdk);

    // The argument text of a custom event's log line.
    static std::string ArgsText(const std::vector<CustomEventArgs>& args);

private:
    template <class F> void ForEachSDK(const F& report);

    std::vector<std::unique_ptr<AnalyticsSDKBase>> m_sdks;
};

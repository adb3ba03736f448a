// GASDK: the GameAnalytics adapter. Game start and level start, completion
// and failure become progression events; the course of an ad becomes an ad
// event (rewarded video). Level-ups, upgrades and custom events are not sent.
#pragma once
#include <memory>

#include "services/analytics_sdk_base.h"
#include "services/game_analytics_client.h"

class GASDK final : public AnalyticsSDKBase {
public:
    explicit GASDK(std::shared_ptr<GameAnalyticsClient> client) : m_client(std::move(client)) {}
    const char* SDKName() const override { return "GASDK"; }

    void Init() override;
    void SetAccount(const std::string& accountID, const std::string& accountName, const std::string& serverName,
                    const std::string& loginPlatform) override;
    void OnGameStart() override;
    void OnLevelStart(const std::string& idx) override;
    void OnLevelCompleted(const std::string& idx, int score) override;
    void OnLevelFailed(const std::string& idx) override;
    void OnAdBegin(const std::string& adScene, const std::string& reason, const std::string& adSDKName) override;
    void OnAdFinished(const std::string& adScene, const std::string& adSDKName) override;
    void OnAdFailed(const std::string& adScene, const std::string& failedReason, const std::string& adSDKName) override;
    void OnAdClicked(const std::string& adScene, const std::string& sdkName) override;
    void OnLevelUp(int) override {}
    void OnUpgrade(const std::string&, const ObjItem&) override {}
    void CustomEvent(const std::string&, const std::vector<CustomEventArgs>&) override {}

private:
    std::shared_ptr<GameAnalyticsClient> m_client;
};

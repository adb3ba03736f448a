// TalkingDataSDK: the TalkingData adapter. Keeps the player profile set at
// start-up; level start, completion and failure become missions; purchases
// become virtual-currency charges with an order ID of its own. Ads, the shop
// and custom events are not sent.
#pragma once
#include <memory>
#include <optional>

#include "services/analytics_sdk_base.h"
#include "services/talking_data_client.h"

class TalkingDataSDK final : public AnalyticsSDKBase {
public:
    explicit TalkingDataSDK(std::shared_ptr<TalkingDataClient> client) : m_client(std::move(client)) {}
    const char* SDKName() const override { return "TalkingDataSDK"; }

    std::string m_channel;
    std::optional<TalkingDataProfile> m_account;  // none until SetAccount
    std::string m_accountID;

    void Init() override;
    void SetAccount(const std::string& accountID, const std::string& accountName, const std::string& serverName,
                    const std::string& loginPlatform) override;
    void OnLevelUp(int level) override;
    void OnLevelStart(const std::string& levelID) override;
    void OnLevelCompleted(const std::string& levelID, int score) override;
    void OnLevelFailed(const std::string& levelID) override;
    // "<account ID>-<time stamp>-<random 0..99>"
    std::string GetOrderID() override;
    // The caller's order ID is replaced by GetOrderID().
    void OnRequestPurchase(const std::string& orderID, const std::string& iapId, double currencyAmount,
                           const std::string& currencyType, double virtualCurrencyAmount,
                           const std::string& paymentType) override;
    void OnPurchaseSuccess(const std::string& orderID) override;

    void CustomEvent(const std::string&, const std::vector<CustomEventArgs>&) override {}
    void OnIntersitialAdFinished() override {}
    void OnRewardAdFinished() override {}
    void OnShopOpened() override {}
    void GetMainHomeTimeReward(int) override {}
    void GetWinGameReward(int) override {}

    // Further reports of the service; nothing in the game calls them.
    void Reward(double virtualCurrencyAmount, const std::string& reason);
    void ItemPurchase(const std::string& item, int itemNumber, double priceInVirtualCurrency);
    void ItemUse(const std::string& item, int itemNumber);
    void MissionBegin(const std::string& missionId);
    void MissionCompleted(const std::string& missionId);
    void MissionFailed(const std::string& missionId, const std::string& failedCause);
    // These only log.
    void AdBegin(const std::string& adScene);
    void AdFinished(const std::string& adScene);
    void ShareBegin(const std::string& shareScene);
    void ShareFinished(const std::string& shareScene);
    void GameItemReceived(const std::string& item, int itemNumber);
    void GameItemUsed(const std::string& item, int itemNumber);
    void CharNamed(const std::string& name);
    void CharRenamed(const std::string& name);

private:
    std::shared_ptr<TalkingDataClient> m_client;
};

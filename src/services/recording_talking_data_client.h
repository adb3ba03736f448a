// TalkingData client of this build: records every call in AnalyticsLog.
#pragma once
#include "services/talking_data_client.h"

// Keeps no state: the methods that return nothing append an entry, and DeviceId() answers from a
// constant without logging.
class RecordingTalkingDataClient final : public TalkingDataClient {
public:
    // What DeviceId() answers: there is no device to ask.
    static constexpr const char* kDeviceId = "headless-device";

    void Start(const std::string& appId, const std::string& channel) override;
    // The same text on each call, so a TalkingDataSDK account set with an empty ID always gets the
    // profile ID "headless-device" with this client.
    std::string DeviceId() override { return kDeviceId; }
    // The field values are copied into the entry, so the caller may change or drop the profile
    // afterwards.
    void SetProfile(const TalkingDataProfile& profile) override;
    void SetProfileLevel(const std::string& profileId, int level) override;
    void MissionBegin(const std::string& missionId) override;
    void MissionCompleted(const std::string& missionId) override;
    // The cause is free text and is stored unchanged.
    void MissionFailed(const std::string& missionId, const std::string& cause) override;
    void ChargeRequest(const std::string& orderId, const std::string& iapId, double currencyAmount,
                       const std::string& currencyType, double virtualCurrencyAmount,
                       const std::string& paymentType) override;
    void ChargeSuccess(const std::string& orderId) override;
    void Reward(double virtualCurrencyAmount, const std::string& reason) override;
    void ItemPurchase(const std::string& item, int itemNumber, double priceInVirtualCurrency) override;
    void ItemUse(const std::string& item, int itemNumber) override;
};

// The calls the TalkingData adapter makes on its service, and the player
// profile it keeps there.
#pragma once
#include <string>

// The service's profile-type numbers the game uses.
enum class TalkingDataProfileType { Registered = 1, Facebook = 3, WeChat = 6 };
enum class TalkingDataGender { UNKNOW = 0, MALE = 1, FEMALE = 2 };

const char* TalkingDataProfileTypeName(TalkingDataProfileType type);
const char* TalkingDataGenderName(TalkingDataGender gender);

struct TalkingDataProfile {
    std::string profileId;
    TalkingDataProfileType type = TalkingDataProfileType::Registered;
    std::string name;
    int age = 0;
    int level = 0;
    TalkingDataGender gender = TalkingDataGender::UNKNOW;
    std::string gameServer;
};

class TalkingDataClient {
public:
    virtual ~TalkingDataClient() = default;
    virtual void Start(const std::string& appId, const std::string& channel) = 0;
    // The device's identifier, used as the account when the game gives none.
    virtual std::string DeviceId() = 0;
    virtual void SetProfile(const TalkingDataProfile& profile) = 0;
    virtual void SetProfileLevel(const std::string& profileId, int level) = 0;
    virtual void MissionBegin(const std::string& missionId) = 0;
    virtual void MissionCompleted(const std::string& missionId) = 0;
    virtual void MissionFailed(const std::string& missionId, const std::string& cause) = 0;
    virtual void ChargeRequest(const std::string& orderId, const std::string& iapId, double currencyAmount,
                               const std::string& currencyType, double virtualCurrencyAmount,
                               const std::string& paymentType) = 0;
    virtual void ChargeSuccess(const std::string& orderId) = 0;
    virtual void Reward(double virtualCurrencyAmount, const std::string& reason) = 0;
    virtual void ItemPurchase(const std::string& item, int itemNumber, double priceInVirtualCurrency) = 0;
    virtual void ItemUse(const std::string& item, int itemNumber) = 0;
};

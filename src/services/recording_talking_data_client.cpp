/*
 * Writes the TalkingData calls to AnalyticsLog through one helper, Record, which adds the service
 * name. Each method only names its call and lists its arguments, so an entry's keys are the
 * parameter or field names, apart from the app ID. No profile, mission or order is remembered, so
 * calls are recorded in whatever order they come.
 */
#include "services/recording_talking_data_client.h"

#include "services/analytics_log.h"

namespace {
constexpr const char* kService = "TalkingData";

// A braced list of name-value pairs becomes a JSON object, even with a single pair as in
// MissionBegin. The ordered type keeps the keys in the order written, so reordering a list changes
// the entry. The arguments are taken by value and moved on, which avoids a second copy.
void Record(const char* call, nlohmann::ordered_json args) { AnalyticsLog::Instance().Append(kService, call, std::move(args)); }
}  // namespace

void RecordingTalkingDataClient::Start(const std::string& appId, const std::string& channel) {
    // The app ID is logged only as set or not set; the channel is logged in full.
    Record("Start", {{"appIdSet", !appId.empty()}, {"channel", channel}});
}

void RecordingTalkingDataClient::SetProfile(const TalkingDataProfile& p) {
    // Both enums are stored as their numbers: a WeChat profile gives type 6, an unknown gender
    // gives 0.
    Record("SetProfile", {{"profileId", p.profileId},
                          {"type", static_cast<int>(p.type)},
                          {"name", p.name},
                          {"age", p.age},
                          {"level", p.level},
                          {"gender", static_cast<int>(p.gender)},
                          {"gameServer", p.gameServer}});
}

void RecordingTalkingDataClient::SetProfileLevel(const std::string& profileId, int level) {
    // Carries only the ID and the new level; it is not compared with an earlier SetProfile.
    Record("SetProfileLevel", {{"profileId", profileId}, {"level", level}});
}

void RecordingTalkingDataClient::MissionBegin(const std::string& missionId) {
    Record("MissionBegin", {{"missionId", missionId}});
}

void RecordingTalkingDataClient::MissionCompleted(const std::string& missionId) {
    // Recorded even when no MissionBegin with this ID came before.
    Record("MissionCompleted", {{"missionId", missionId}});
}

void RecordingTalkingDataClient::MissionFailed(const std::string& missionId, const std::string& cause) {
    Record("MissionFailed", {{"missionId", missionId}, {"cause", cause}});
}

void RecordingTalkingDataClient::ChargeRequest(const std::string& orderId, const std::string& iapId,
                                               double currencyAmount, const std::string& currencyType,
                                               double virtualCurrencyAmount, const std::string& paymentType) {
    Record("ChargeRequest", {{"orderId", orderId},
                             {"iapId", iapId},
                             {"currencyAmount", currencyAmount},
                             {"currencyType", currencyType},
                             {"virtualCurrencyAmount", virtualCurrencyAmount},
                             {"paymentType", paymentType}});
}

void RecordingTalkingDataClient::ChargeSuccess(const std::string& orderId) {
    Record("ChargeSuccess", {{"orderId", orderId}});
}

void RecordingTalkingDataClient::Reward(double virtualCurrencyAmount, const std::string& reason) {
    Record("Reward", {{"virtualCurrencyAmount", virtualCurrencyAmount}, {"reason", reason}});
}

void RecordingTalkingDataClient::ItemPurchase(const std::string& item, int itemNumber, double priceInVirtualCurrency) {
    // The price is stored as passed, not multiplied by itemNumber.
    Record("ItemPurchase", {{"item", item}, {"itemNumber", itemNumber}, {"priceInVirtualCurrency", priceInVirtualCurrency}});
}

void RecordingTalkingDataClient::ItemUse(const std::string& item, int itemNumber) {
    Record("ItemUse", {{"item", item}, {"itemNumber", itemNumber}});
}

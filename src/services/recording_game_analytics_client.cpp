/*
 * Turns each GameAnalytics call into one AnalyticsLog entry under the shared service name, with
 * the arguments as named JSON values. Nothing is kept between calls, so an entry depends only on
 * the arguments of its own call.
 */
#include "services/recording_game_analytics_client.h"

#include "services/analytics_log.h"

namespace {
constexpr const char* kService = "GameAnalytics";
}

void RecordingGameAnalyticsClient::Initialize(const std::string& gameKey, const std::string& secretKey) {
    // The two keys are reduced to booleans here; their text must not reach the log.
    AnalyticsLog::Instance().Append(kService, "Initialize",
                                    {{"gameKeySet", !gameKey.empty()}, {"secretKeySet", !secretKey.empty()}});
}

void RecordingGameAnalyticsClient::SetCustomId(const std::string& userId) {
    AnalyticsLog::Instance().Append(kService, "SetCustomId", {{"userId", userId}});
}

void RecordingGameAnalyticsClient::AddProgressionEvent(GAProgressionStatus status, const std::string& progression) {
    // The status is stored as the text its name function gives, not as a number.
    AnalyticsLog::Instance().Append(kService, "AddProgressionEvent",
                                    {{"status", GAProgressionStatusName(status)}, {"progression", progression}});
}

void RecordingGameAnalyticsClient::AddAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName,
                                              const std::string& adPlacement) {
    // Both enums go through their name functions, while the SDK name and placement are stored as
    // given.
    AnalyticsLog::Instance().Append(kService, "AddAdEvent",
                                    {{"action", GAAdActionName(action)},
                                     {"adType", GAAdTypeName(type)},
                                     {"adSdkName", adSdkName},
                                     {"adPlacement", adPlacement}});
}

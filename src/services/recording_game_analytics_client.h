// GameAnalytics client of this build: records every call in AnalyticsLog.
#pragma once
#include "services/game_analytics_client.h"

// Has no fields, so no method checks that Initialize ran first.
class RecordingGameAnalyticsClient final : public GameAnalyticsClient {
public:
    // A repeated call is not refused; it appends another entry.
    void Initialize(const std::string& gameKey, const std::string& secretKey) override;
    void SetCustomId(const std::string& userId) override;
    // The progression text is not checked against earlier events.
    void AddProgressionEvent(GAProgressionStatus status, const std::string& progression) override;
    void AddAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName,
                    const std::string& adPlacement) override;
};

// The service clients the analytics manager hands its adapters. This build
// has no service libraries: each is a recording client (see analytics_log.h).
#pragma once
#include <memory>

#include "services/adjust_client.h"
#include "services/facebook_client.h"
#include "services/game_analytics_client.h"
#include "services/talking_data_client.h"

struct AnalyticsClients {
    static std::shared_ptr<GameAnalyticsClient> GameAnalytics();
    static std::shared_ptr<TalkingDataClient> TalkingData();
    static std::shared_ptr<AdjustClient> Adjust();
    static std::shared_ptr<FacebookClient> Facebook();
};

/*
 * Makes a new recording client on each call and returns it behind its service interface.
 * AnalyticsSDKManager asks for one of each in its constructor and passes it to the adapter that
 * keeps it.
 */
#include "services/analytics_clients.h"

#include "services/recording_adjust_client.h"
#include "services/recording_facebook_client.h"
#include "services/recording_game_analytics_client.h"
#include "services/recording_talking_data_client.h"

std::shared_ptr<GameAnalyticsClient> AnalyticsClients::GameAnalytics() {
    return std::make_shared<RecordingGameAnalyticsClient>();
}
std::shared_ptr<TalkingDataClient> AnalyticsClients::TalkingData() {
    return std::make_shared<RecordingTalkingDataClient>();
}
std::shared_ptr<AdjustClient> AnalyticsClients::Adjust() { return std::make_shared<RecordingAdjustClient>(); }
std::shared_ptr<FacebookClient> AnalyticsClients::Facebook() { return std::make_shared<RecordingFacebookClient>(); }

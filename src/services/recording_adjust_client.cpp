/*
 * Records the Adjust start call as one log line holding its settings.
 */
#include "services/recording_adjust_client.h"

#include "services/analytics_log.h"

void RecordingAdjustClient::Start(const AdjustConfig& c) {
    // The token is reduced to a flag: appTokenSet is false for an empty token and true otherwise.
    // The other settings are written as given.
    AnalyticsLog::Instance().Append("Adjust", "Start",
                                    {{"appTokenSet", !c.appToken.empty()},
                                     {"environment", c.environment},
                                     {"allowSuppressLogLevel", c.allowSuppressLogLevel},
                                     {"logLevel", c.logLevel},
                                     {"sendInBackground", c.sendInBackground},
                                     {"eventBuffering", c.eventBuffering}});
}

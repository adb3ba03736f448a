/*
 * Writes each Facebook start-up call to AnalyticsLog under the service name "Facebook", and
 * finishes initialisation inside the call itself.
 */
#include "services/recording_facebook_client.h"

#include "services/analytics_log.h"

void RecordingFacebookClient::Init(const FacebookInitOptions& o, std::function<void()> onInitComplete) {
    // Only the presence of an app ID is logged, never its text.
    AnalyticsLog::Instance().Append("Facebook", "Init",
                                    {{"appIdSet", !o.appId.empty()},
                                     {"cookie", o.cookie},
                                     {"logging", o.logging},
                                     {"status", o.status},
                                     {"xfbml", o.xfbml},
                                     {"frictionlessRequests", o.frictionlessRequests},
                                     {"locale", o.locale}});
    // Set before the callback runs, so a callback that asks IsInitialized() already gets true.
    m_initialized = true;
    // Calling an empty std::function would throw, so a caller may pass none.
    if (onInitComplete) onInitComplete();
}

void RecordingFacebookClient::ActivateApp() { AnalyticsLog::Instance().Append("Facebook", "ActivateApp"); }

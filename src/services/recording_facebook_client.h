// Facebook client of this build: records every call in AnalyticsLog; Init
// completes at once.
#pragma once
#include "services/facebook_client.h"

class RecordingFacebookClient final : public FacebookClient {
public:
    bool IsInitialized() override { return m_initialized; }
    void Init(const FacebookInitOptions& options, std::function<void()> onInitComplete) override;
    void ActivateApp() override;

private:
    bool m_initialized = false;
};

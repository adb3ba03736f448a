// FacebookSDK: the Facebook adapter. Initialises the service (or, when it is
// up already, reports an app activation at once); every report falls to the
// base defaults, whose custom events it does not send.
#pragma once
#include <memory>

#include "services/analytics_sdk_base.h"
#include "services/facebook_client.h"

class FacebookSDK final : public AnalyticsSDKBase {
public:
    explicit FacebookSDK(std::shared_ptr<FacebookClient> client) : m_client(std::move(client)) {}
    const char* SDKName() const override { return "FacebookSDK"; }

    void Init() override;
    void CustomEvent(const std::string&, const std::vector<CustomEventArgs>&) override {}

private:
    std::shared_ptr<FacebookClient> m_client;
};

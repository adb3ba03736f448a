// AdjustSDK: the Adjust adapter. Starts the service (unless the scene's own
// component does); every report falls to the base defaults, whose custom
// events it does not send.
#pragma once
#include <memory>

#include "services/adjust_client.h"
#include "services/analytics_sdk_base.h"

class AdjustSDK final : public AnalyticsSDKBase {
public:
    explicit AdjustSDK(std::shared_ptr<AdjustClient> client) : m_client(std::move(client)) {}
    const char* SDKName() const override { return "AdjustSDK"; }

    void Init() override;
    void CustomEvent(const std::string&, const std::vector<CustomEventArgs>&) override {}

private:
    std::shared_ptr<AdjustClient> m_client;
};

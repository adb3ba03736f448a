// TemblaInterface: the publisher's ad adapter installed at start-up. It shows
// nothing and grants every request at once.
#pragma once
#include "services/i_advertise_sdk.h"

class TemblaInterface final : public IAdvertiseSDK {
public:
    const char* SDKName() const override { return "TemblaInterface"; }

    // Creates an adapter and installs it on the ad facade.
    static void Init();
    void ShowRewardVideo(std::function<void(bool)> callBack, const std::string& position) override;
    void ShowInterstitial(std::function<void()> callback, const std::string& position) override;
    // The publisher's event call: a debug line, nothing else.
    static void TemblaEvent(const std::string& sort, const std::string& type, const std::string& position);
};

// IAdvertiseSDK: what an ad network adapter offers the ad facade. The
// adapter calls the given callback once per shown advertisement, from any
// thread, at once or later.
#pragma once
#include <functional>
#include <string>

class IAdvertiseSDK {
public:
    virtual ~IAdvertiseSDK() = default;
    // The adapter's type name, for log lines.
    virtual const char* SDKName() const = 0;
    // `callback(true)` when the reward is earned, `callback(false)` otherwise.
    virtual void ShowRewardVideo(std::function<void(bool)> callback, const std::string& position) = 0;
    // `callback()` when it is over.
    virtual void ShowInterstitial(std::function<void()> callback, const std::string& position) = 0;
};

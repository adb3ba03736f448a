// ADPlatformBase: the base of real ad network adapters. Looks its network's
// credentials up when built; a network without an entry is an error line and
// keeps no data.
#pragma once
#include <optional>

#include "services/ad_platform_data.h"
#include "services/i_advertise_sdk.h"

class ADPlatformBase : public IAdvertiseSDK {
public:
    explicit ADPlatformBase(ADPlatform platform);

    std::optional<AdPlatformData> m_platfromData;

    // The network of the credentials found (None when none were).
    ADPlatform Platform() const { return m_platfromData ? m_platfromData->m_platform : ADPlatform::None; }
    virtual bool CanShowRewardVideo() { return true; }
    virtual bool CanShowInterstitial() { return true; }
};

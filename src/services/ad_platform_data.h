// AdPlatformData: the credentials of one ad network.
#pragma once
#include <string>

#include "services/ad_type.h"

struct AdPlatformData {
    explicit AdPlatformData(ADPlatform platform) : m_platform(platform) {}

    ADPlatform m_platform = ADPlatform::None;
    std::string m_appKey;
    std::string m_appID;
    std::string m_rewardAdID;
    std::string m_interstitialAdID;
};

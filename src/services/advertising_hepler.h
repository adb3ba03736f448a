// AdvertisingHepler: the table of ad-network credentials, filled at its
// first use from the build settings (one entry, AnyThink).
#pragma once
#include <vector>

#include "services/ad_platform_data.h"

class AdvertisingHepler {
public:
    static const std::vector<AdPlatformData>& SDKDatas();
    // The first entry of that platform, or nullptr.
    static const AdPlatformData* GetPlatformData(ADPlatform platform);
};

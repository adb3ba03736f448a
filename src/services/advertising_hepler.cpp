/*
 * Builds a one-entry table of ad settings and looks entries up by platform. GetPlatformData scans
 * the table that SDKDatas fills from ServiceCredentials, so platforms other than AnyThink yield
 * nullptr.
 */
#include "services/advertising_hepler.h"

#include "services/service_credentials.h"

const char* ADPlatformName(ADPlatform platform) {
    switch (platform) {
        case ADPlatform::None: return "None";
        case ADPlatform::Reserved: return "Reserved";
        case ADPlatform::Union: return "Union";
        case ADPlatform::AnyThink: return "AnyThink";
    }
    return "None";
}

const std::vector<AdPlatformData>& AdvertisingHepler::SDKDatas() {
    // The lambda runs once, on the first call, and the static lives until program exit, so the
    // references and pointers handed out stay valid.
    static const std::vector<AdPlatformData> datas = [] {
        AdPlatformData anyThink(ADPlatform::AnyThink);
        anyThink.m_appKey = ServiceCredentials::AdAppKey();
        anyThink.m_appID = ServiceCredentials::AdAppId();
        anyThink.m_rewardAdID = ServiceCredentials::AdRewardPlacementId();
        anyThink.m_interstitialAdID = ServiceCredentials::AdInterstitialPlacementId();
        return std::vector<AdPlatformData>{anyThink};
    }();
    return datas;
}

const AdPlatformData* AdvertisingHepler::GetPlatformData(ADPlatform platform) {
    for (const AdPlatformData& d : SDKDatas())
        if (d.m_platform == platform) return &d;
    return nullptr;
}

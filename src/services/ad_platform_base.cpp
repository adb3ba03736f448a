/*
 * Copies the network's credentials at construction, so later changes to the looked-up entry do not
 * reach this adapter.
 */
#include "services/ad_platform_base.h"

#include "foundation/debugger.h"
#include "services/advertising_hepler.h"

ADPlatformBase::ADPlatformBase(ADPlatform platform) {
    if (const AdPlatformData* data = AdvertisingHepler::GetPlatformData(platform)) {
        m_platfromData = *data;
        return;
    }
    KX::Debugger::LogError("[Korvo] 没有填充平台信息：{0}", ADPlatformName(platform));
}

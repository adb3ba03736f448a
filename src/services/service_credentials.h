// The credentials of the analytics and ad services: settings of the build
// (CMake cache variables of the same names, empty by default). Read only
// here, handed only to the service clients, never written to a log.
#pragma once
#include <string>

#ifndef LAUNDRY_GA_GAME_KEY
#define LAUNDRY_GA_GAME_KEY ""
#endif
#ifndef LAUNDRY_GA_SECRET_KEY
#define LAUNDRY_GA_SECRET_KEY ""
#endif
#ifndef LAUNDRY_TD_APP_ID
#define LAUNDRY_TD_APP_ID ""
#endif
#ifndef LAUNDRY_ADJUST_APP_TOKEN
#define LAUNDRY_ADJUST_APP_TOKEN ""
#endif
#ifndef LAUNDRY_FB_APP_ID
#define LAUNDRY_FB_APP_ID ""
#endif
#ifndef LAUNDRY_AD_APP_KEY
#define LAUNDRY_AD_APP_KEY ""
#endif
#ifndef LAUNDRY_AD_APP_ID
#define LAUNDRY_AD_APP_ID ""
#endif
#ifndef LAUNDRY_AD_REWARD_ID
#define LAUNDRY_AD_REWARD_ID ""
#endif
#ifndef LAUNDRY_AD_INTERSTITIAL_ID
#define LAUNDRY_AD_INTERSTITIAL_ID ""
#endif

struct ServiceCredentials {
    static std::string GameAnalyticsGameKey() { return LAUNDRY_GA_GAME_KEY; }
    static std::string GameAnalyticsSecretKey() { return LAUNDRY_GA_SECRET_KEY; }
    static std::string TalkingDataAppId() { return LAUNDRY_TD_APP_ID; }
    static std::string AdjustAppToken() { return LAUNDRY_ADJUST_APP_TOKEN; }
    static std::string FacebookAppId() { return LAUNDRY_FB_APP_ID; }
    // The ad network (AnyThink): app key, app ID and the two placement IDs.
    static std::string AdAppKey() { return LAUNDRY_AD_APP_KEY; }
    static std::string AdAppId() { return LAUNDRY_AD_APP_ID; }
    static std::string AdRewardPlacementId() { return LAUNDRY_AD_REWARD_ID; }
    static std::string AdInterstitialPlacementId() { return LAUNDRY_AD_INTERSTITIAL_ID; }
};

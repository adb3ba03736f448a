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
    std::string gaGameKey = LAUNDRY_GA_GAME_KEY;
    std::string gaSecretKey = LAUNDRY_GA_SECRET_KEY;
    std::string tdAppId = LAUNDRY_TD_APP_ID;
    std::string adjustAppToken = LAUNDRY_ADJUST_APP_TOKEN;
    std::string fbAppId = LAUNDRY_FB_APP_ID;
    // The ad network (AnyThink): app key, app ID and the two placement IDs.
    std::string adAppKey = LAUNDRY_AD_APP_KEY;
    std::string adAppId = LAUNDRY_AD_APP_ID;
    std::string adRewardPlacementId = LAUNDRY_AD_REWARD_ID;
    std::string adInterstitialPlacementId = LAUNDRY_AD_INTERSTITIAL_ID;

    // The build's values, unless a test replaced them. Main thread.
    static const ServiceCredentials& Current() { return Slot(); }
    // Tests only: credentials as if the build had set them.
    static void SetForTesting(const ServiceCredentials& values) { Slot() = values; }
    static void ResetForTesting() { Slot() = ServiceCredentials(); }

    static std::string GameAnalyticsGameKey() { return Current().gaGameKey; }
    static std::string GameAnalyticsSecretKey() { return Current().gaSecretKey; }
    static std::string TalkingDataAppId() { return Current().tdAppId; }
    static std::string AdjustAppToken() { return Current().adjustAppToken; }
    static std::string FacebookAppId() { return Current().fbAppId; }
    static std::string AdAppKey() { return Current().adAppKey; }
    static std::string AdAppId() { return Current().adAppId; }
    static std::string AdRewardPlacementId() { return Current().adRewardPlacementId; }
    static std::string AdInterstitialPlacementId() { return Current().adInterstitialPlacementId; }

private:
    static ServiceCredentials& Slot() {
        static ServiceCredentials values;
        return values;
    }
};

/*
 * Maps the GameAnalytics enums to fixed names. The returned pointers are string literals, so
 * callers need not copy or free them.
 */
#include "services/game_analytics_client.h"

const char* GAProgressionStatusName(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start: return "Start";
        case GAProgressionStatus::Complete: return "Complete";
        case GAProgressionStatus::Fail: return "Fail";
        // Also catches values outside the enum. A new enumerator without its own case would come
        // out as Undefined, and the same holds for the two functions below.
        default: return "Undefined";
    }
}

const char* GAAdActionName(GAAdAction action) {
    switch (action) {
        case GAAdAction::Clicked: return "Clicked";
        case GAAdAction::Show: return "Show";
        case GAAdAction::FailedShow: return "FailedShow";
        case GAAdAction::RewardReceived: return "RewardReceived";
        default: return "Undefined";
    }
}

const char* GAAdTypeName(GAAdType type) {
    switch (type) {
        case GAAdType::Video: return "Video";
        case GAAdType::RewardedVideo: return "RewardedVideo";
        case GAAdType::Playable: return "Playable";
        case GAAdType::Interstitial: return "Interstitial";
        case GAAdType::OfferWall: return "OfferWall";
        case GAAdType::Banner: return "Banner";
        default: return "Undefined";
    }
}

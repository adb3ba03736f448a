// The calls the GameAnalytics adapter makes on its service.
#pragma once
#include <string>

// Zero is Undefined, so a value-initialised status names no real state. A new enumerator needs a
// case in GAProgressionStatusName as well.
enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class GAAdAction { Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4 };
enum class GAAdType { Undefined = 0, Video = 1, RewardedVideo = 2, Playable = 3, Interstitial = 4, OfferWall = 5, Banner = 6 };

const char* GAProgressionStatusName(GAProgressionStatus status);
const char* GAAdActionName(GAAdAction action);
const char* GAAdTypeName(GAAdType type);

// The interface GASDK talks to, which lets a recording client stand in for the service.
class GameAnalyticsClient {
public:
    virtual ~GameAnalyticsClient() = default;
    virtual void Initialize(const std::string& gameKey, const std::string& secretKey) = 0;
    virtual void SetCustomId(const std::string& userId) = 0;
    // The progression is the complete event name, such as event_fail_level7.
    virtual void AddProgressionEvent(GAProgressionStatus status, const std::string& progression) = 0;
    virtual void AddAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName,
                            const std::string& adPlacement) = 0;
};

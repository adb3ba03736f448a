// AdvertiseData: the one advertisement in progress, as the ad facade keeps it.
// Idle -> Playing (isPlaying) -> Finished (isFinished) -> delivered and Reset.
#pragma once
#include <functional>
#include <string>

#include "services/ad_type.h"

struct AdvertiseData {
    ::AdType AdType = ::AdType::RewardVideo;
    bool isPlaying = false;
    std::string position;
    bool isSuccessed = false;
    bool isFinished = false;
    std::function<void(bool)> m_resCallback;  // the requester of a rewarded video
    std::function<void()> m_callBack;         // the requester of an interstitial

    void SetType(::AdType type) { AdType = type; }
    void SetPosition(const std::string& p) { position = p; }
    void SetCallBack(std::function<void()> callBack) { m_callBack = std::move(callBack); }
    void SetResultCallBack(std::function<void(bool)> callBack) { m_resCallback = std::move(callBack); }
    void OnPlay() { isPlaying = true; }
    void OnSuccess() {
        isSuccessed = true;
        isFinished = true;
    }
    void OnFailed() {
        isSuccessed = false;
        isFinished = true;
    }
    // The rewarded-video requester with the result, else the interstitial requester.
    void CallOnFinished() const;
    // Both callbacks cleared, no position, the three flags false.
    void Reset();
};

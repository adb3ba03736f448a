// Advertising: the game's one entry point for showing an advertisement (a
// rewarded video or an interstitial, requested for a named position).
//
// One advertisement at a time: a request while one is in progress is dropped
// with a debug line and its callback never runs. The course of an ad is
// reported to analytics (click and begin at the request, success or failure
// when the adapter reports the end). The installed adapter may report its end
// from any thread, at once or later: that step only records the result under
// a lock, and the requester is called on the main thread in the next
// per-frame step (analytics reports from another thread wait for that step
// too). A request without an adapter is recorded but never played or answered.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/component_singleton.h"
#include "platform/engine.h"
#include "services/advertise_data.h"
#include "services/i_advertise_sdk.h"

class Advertising : public ComponentSingleton<Advertising> {
    ENGINE_COMPONENT(Advertising)

    Advertising();

    std::shared_ptr<IAdvertiseSDK> m_ad;  // the installed adapter; none at first

    // Does nothing (called at start-up).
    void Init() {}
    void SetSDK(std::shared_ptr<IAdvertiseSDK> ad);
    void ShowRewardVideo(const std::string& position, std::function<void(bool)> onAdFinished);
    void ShowInterstitial(const std::string& position, std::function<void()> onAdFinished);

    // Delivers a finished advertisement's result to its requester.
    void Update() override;

    // A copy of the advertisement in progress (m_adData).
    AdvertiseData AdData() const;

private:
    struct State {
        std::mutex lock;
        AdvertiseData m_adData;
        uint64_t ticket = 0;  // the shown advertisement the adapter's report must match
        struct Report {
            bool success = false;
            std::string position;
        };
        std::vector<Report> pendingReports;  // ends reported off the main thread
        std::thread::id mainThread;
    };

    // True (with the debug line) while another advertisement is in progress.
    bool RefuseIfBusy();
    void Record(::AdType type, const std::string& position, std::function<void(bool)> result,
                std::function<void()> done);
    // Marks it playing and gives the adapter's end step for it.
    std::function<void(bool)> BeginPlay();
    // The adapter's end step: any thread.
    static void Finish(const std::shared_ptr<State>& state, uint64_t ticket, bool success);
    static void Report(const State::Report& report);
    void FlushReports();

    std::shared_ptr<State> m_state;
};

/*
 * Carries one advertisement from request to answer through a State shared with the adapter's
 * callback. A request records the requester, BeginPlay marks it playing and issues a ticket,
 * Finish stores the outcome under the lock, and Update hands it over and frees the slot.
 * Analytics, adapter and requester are all called with the lock released, since they may call back
 * into this class and the mutex is not recursive.
 */
#include "services/advertising.h"

#include "foundation/debugger.h"
#include "services/analytics_sdk_manager.h"

ENGINE_REGISTER_COMPONENT(Advertising);

using KX::Debugger;

// The constructing thread counts as the main one; Finish compares against it to decide whether
// analytics can be told at once.
Advertising::Advertising() : m_state(std::make_shared<State>()) { m_state->mainThread = std::this_thread::get_id(); }

void Advertising::SetSDK(std::shared_ptr<IAdvertiseSDK> ad) {
    m_ad = std::move(ad);
    Debugger::Log("[Korvo] 设置广告SDK：{0}", m_ad ? m_ad->SDKName() : "null");
}

// Stays true after the adapter has reported the end, until Update resets the record; otherwise a
// new request could overwrite a requester still waiting for its answer.
bool Advertising::RefuseIfBusy() {
    std::string playing;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        if (!m_state->m_adData.isPlaying) return false;
        playing = m_state->m_adData.position;
    }
    Debugger::LogDebug("[Korvo] 当前已有广告正在播放 Position = {0}", playing);
    return true;
}

void Advertising::Record(::AdType type, const std::string& position, std::function<void(bool)> result,
                         std::function<void()> done) {
    std::lock_guard<std::mutex> guard(m_state->lock);
    AdvertiseData& d = m_state->m_adData;
    d.SetType(type);
    d.SetPosition(position);
    d.SetResultCallBack(std::move(result));
    d.SetCallBack(std::move(done));
}

std::function<void(bool)> Advertising::BeginPlay() {
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->m_adData.OnPlay();
        // Each showing gets its own number: if advertisement 1 reports again while number 2 is
        // playing, 1 != 2 and Finish drops the report.
        ticket = ++m_state->ticket;
    }
    // The adapter may hold the callback for longer than this component lives; a weak pointer turns
    // such a late report into a no-op.
    std::weak_ptr<State> weak = m_state;
    return [weak, ticket](bool success) {
        if (std::shared_ptr<State> state = weak.lock()) Finish(state, ticket, success);
    };
}

void Advertising::ShowRewardVideo(const std::string& position, std::function<void(bool)> onAdFinished) {
    if (RefuseIfBusy()) return;
    if (AnalyticsSDKManager* analytics = AnalyticsSDKManager::Instance()) analytics->AdClick(position);
    Record(::AdType::RewardVideo, position, std::move(onAdFinished), nullptr);
    // The record stays but isPlaying is still false, so the next request is accepted and
    // overwrites it.
    if (!m_ad) return;
    Debugger::LogDebug("[Korvo] 开始播放广告 Position = {0}", position);
    if (AnalyticsSDKManager* analytics = AnalyticsSDKManager::Instance()) analytics->AdBegin(position);
    // Has to precede the adapter call: an adapter may report the end from inside ShowRewardVideo,
    // and Finish ignores reports while nothing is marked as playing.
    std::function<void(bool)> finish = BeginPlay();
    std::shared_ptr<IAdvertiseSDK> ad = m_ad;  // an adapter swapped during the call stays alive
    ad->ShowRewardVideo(std::move(finish), position);
}

void Advertising::ShowInterstitial(const std::string& position, std::function<void()> onAdFinished) {
    if (RefuseIfBusy()) return;
    Record(::AdType::Interstitial, position, nullptr, std::move(onAdFinished));
    if (!m_ad) return;
    Debugger::LogDebug("[Korvo] 开始播放广告 Position = {0}", position);
    std::function<void(bool)> finish = BeginPlay();
    std::shared_ptr<IAdvertiseSDK> ad = m_ad;
    // An interstitial that ends counts as a success.
    ad->ShowInterstitial([finish] { finish(true); }, position);
}

void Advertising::Finish(const std::shared_ptr<State>& state, uint64_t ticket, bool success) {
    State::Report report;
    {
        std::lock_guard<std::mutex> guard(state->lock);
        AdvertiseData& d = state->m_adData;
        // Nothing playing, an older advertisement, or a second report of this one.
        if (!d.isPlaying || ticket != state->ticket || d.isFinished) return;
        if (success)
            d.OnSuccess();
        else
            d.OnFailed();
        report = {success, d.position};
        // Analytics is called only on the main thread, so an end reported elsewhere queues its
        // report for FlushReports.
        if (std::this_thread::get_id() != state->mainThread) {
            state->pendingReports.push_back(std::move(report));
            return;
        }
    }
    Report(report);
}

void Advertising::Report(const State::Report& report) {
    AnalyticsSDKManager* analytics = AnalyticsSDKManager::Instance();
    if (!analytics) return;
    if (report.success)
        analytics->AdSuccess(report.position);
    else
        analytics->AdFail(report.position);
}

void Advertising::FlushReports() {
    std::vector<State::Report> reports;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        // Swapping empties the queue in one step, so other threads can add reports while these are
        // being sent.
        reports.swap(m_state->pendingReports);
    }
    for (const State::Report& r : reports) Report(r);
}

void Advertising::Update() {
    FlushReports();
    AdvertiseData finished;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        AdvertiseData& d = m_state->m_adData;
        if (!d.isPlaying || !d.isFinished) return;
        // The copy keeps the callbacks and result that Reset is about to clear.
        finished = d;
        // Reset before the call, so a requester may ask for the next advertisement from its callback.
        d.Reset();
    }
    // The record is already reset here, so a requester that throws does not block later
    // advertisements.
    try {
        finished.CallOnFinished();
    } catch (const std::exception& e) {
        Debugger::LogError("[Korvo] 广告结束回调报错:{0}", Debugger::ExceptionFullText(e));
    }
}

AdvertiseData Advertising::AdData() const {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->m_adData;
}

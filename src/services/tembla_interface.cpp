/*
 * Installs an ad adapter that answers within the call: it logs the request, sets the time scale to
 * 0 and back to 1, then runs the callback.
 */
#include "services/tembla_interface.h"

#include <memory>

#include "foundation/debugger.h"
#include "platform/world.h"
#include "services/advertising.h"

using KX::Debugger;

void TemblaInterface::Init() {
    Debugger::LogDebug("[ruko] TemblaInterface.Init()");
    // Without an Advertising instance nothing is installed and nothing retries, so the facade must
    // exist first.
    if (Advertising* ads = Advertising::Instance()) ads->SetSDK(std::make_shared<TemblaInterface>());
}

// The pause around a shown advertisement, collapsed to nothing.
static void PauseAndResumeGame() {
    // With no world the time scale is left alone, and the caller still goes on to its callback.
    if (!engine::World::Current()) return;
    engine::Time::setTimeScale(0);
    engine::Time::setTimeScale(1);
}

void TemblaInterface::ShowRewardVideo(std::function<void(bool)> callBack, const std::string& position) {
    Debugger::LogDebug("<color=red>[ruko] TemblaInterface.ShowRewardVideo position:{0}</color>", position);
    // With no callback there is nobody to answer, so the time scale is not touched either.
    if (!callBack) return;
    PauseAndResumeGame();
    // Runs before ShowRewardVideo returns, so the caller's state must be ready beforehand.
    callBack(true);
}

void TemblaInterface::ShowInterstitial(std::function<void()> callback, const std::string& position) {
    Debugger::LogDebug("<color=red>[ruko] TemblaInterface.ShowInterstitial position:{0}</color>", position);
    if (!callback) return;
    PauseAndResumeGame();
    callback();
}

void TemblaInterface::TemblaEvent(const std::string& sort, const std::string& type, const std::string& position) {
    Debugger::LogDebug("<color=red>[ruko] TemblaEvent {0}:{1}:{2}</color>", sort, type, position);
}

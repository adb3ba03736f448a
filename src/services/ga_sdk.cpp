/*
 * Translates game reports into GameAnalytics calls. The level text is joined to a fixed prefix to
 * name a progression event, while ad reports differ only in their action. Reports not overridden
 * here reach the base defaults and end in the empty CustomEvent.
 */
#include "services/ga_sdk.h"

#include "services/service_credentials.h"

void GASDK::Init() {
    m_client->Initialize(ServiceCredentials::GameAnalyticsGameKey(), ServiceCredentials::GameAnalyticsSecretKey());
}

// Only the account ID is passed on; the names and the login platform are ignored.
void GASDK::SetAccount(const std::string& accountID, const std::string&, const std::string&, const std::string&) {
    m_client->SetCustomId(accountID);
}

void GASDK::OnGameStart() { m_client->AddProgressionEvent(GAProgressionStatus::Start, "event_start_game"); }

void GASDK::OnLevelStart(const std::string& idx) {
    // Level "7" is sent as event_start_level7, with no separator.
    m_client->AddProgressionEvent(GAProgressionStatus::Start, "event_start_level" + idx);
}

// The score is not sent.
void GASDK::OnLevelCompleted(const std::string& idx, int) {
    m_client->AddProgressionEvent(GAProgressionStatus::Complete, "event_finish_level" + idx);
}

void GASDK::OnLevelFailed(const std::string& idx) {
    m_client->AddProgressionEvent(GAProgressionStatus::Fail, "event_fail_level" + idx);
}

// The reason is dropped. The client takes the SDK name before the scene, the reverse of this
// method's order; both are strings, so a swap would still compile.
void GASDK::OnAdBegin(const std::string& adScene, const std::string&, const std::string& adSDKName) {
    m_client->AddAdEvent(GAAdAction::Show, GAAdType::RewardedVideo, adSDKName, adScene);
}

void GASDK::OnAdFinished(const std::string& adScene, const std::string& adSDKName) {
    m_client->AddAdEvent(GAAdAction::RewardReceived, GAAdType::RewardedVideo, adSDKName, adScene);
}

void GASDK::OnAdFailed(const std::string& adScene, const std::string&, const std::string& adSDKName) {
    m_client->AddAdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, adSDKName, adScene);
}

void GASDK::OnAdClicked(const std::string& adScene, const std::string& sdkName) {
    m_client->AddAdEvent(GAAdAction::Clicked, GAAdType::RewardedVideo, sdkName, adScene);
}

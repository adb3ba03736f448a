/*
 * Hands the app token and fixed production settings to the client; the token is kept in m_sdkID
 * even when the scene's component starts the service.
 */
#include "services/adjust_sdk.h"

#include "services/service_credentials.h"

void AdjustSDK::Init() {
    m_sdkID = ServiceCredentials::AdjustAppToken();
    if (m_client->SceneComponentStartsItself()) return;
    AdjustConfig config;
    config.appToken = m_sdkID;
    config.environment = "production";
    config.allowSuppressLogLevel = true;
    config.logLevel = "Error";
    config.sendInBackground = true;
    config.eventBuffering = true;
    m_client->Start(config);
}

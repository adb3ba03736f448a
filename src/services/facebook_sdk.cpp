/*
 * Starts the Facebook service and reports an app activation once it is up. Init either activates
 * at once or leaves that to the completion callback, so each path leads to one ActivateApp call.
 */
#include "services/facebook_sdk.h"

#include "foundation/debugger.h"
#include "services/service_credentials.h"

void FacebookSDK::Init() {
    m_sdkID = ServiceCredentials::FacebookAppId();
    if (m_client->IsInitialized()) {
        m_client->ActivateApp();
        return;
    }
    FacebookInitOptions options;
    options.appId = m_sdkID;
    options.cookie = true;
    options.logging = true;
    options.status = true;
    options.xfbml = false;
    options.frictionlessRequests = true;
    options.locale = "en_US";
    // The client may finish later: hold the client, not the adapter.
    std::weak_ptr<FacebookClient> client = m_client;
    // If the client is gone when this runs, lock returns null and only the debug line is written.
    m_client->Init(options, [client] {
        KX::Debugger::LogDebug("[Korvo] FacebookSDK 初始化完成");
        if (auto c = client.lock()) c->ActivateApp();
    });
}

// The calls the Facebook adapter makes on its service.
#pragma once
#include <functional>
#include <string>

struct FacebookInitOptions {
    std::string appId;
    bool cookie = true;
    bool logging = true;
    bool status = true;
    bool xfbml = false;
    bool frictionlessRequests = true;
    std::string locale = "en_US";
};

class FacebookClient {
public:
    virtual ~FacebookClient() = default;
    virtual bool IsInitialized() = 0;
    // `onInitComplete` runs once the service is up (possibly at once).
    virtual void Init(const FacebookInitOptions& options, std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
};

// The calls the Adjust adapter makes on its service.
#pragma once
#include <string>

struct AdjustConfig {
    std::string appToken;
    std::string environment = "production";
    bool allowSuppressLogLevel = true;
    std::string logLevel = "Error";
    bool sendInBackground = true;
    bool eventBuffering = true;
};

class AdjustClient {
public:
    virtual ~AdjustClient() = default;
    // Whether the scene holds the service's own component set to start by itself.
    virtual bool SceneComponentStartsItself() = 0;
    virtual void Start(const AdjustConfig& config) = 0;
};

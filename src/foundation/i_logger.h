// A sink for log lines.
#pragma once
#include <string_view>

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Write(std::string_view text) = 0;
    virtual void ShutDown() = 0;
};

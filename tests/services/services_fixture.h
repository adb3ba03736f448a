// A World with no analytics history and the build's credentials, stderr echo off.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/analytics_log.h"
#include "services/service_credentials.h"
#include "support/world_fixture.h"

namespace services_test {

class ServicesTest : public test_support::WorldTest {
protected:
    ServicesTest() {
        ServiceCredentials::ResetForTesting();
        AnalyticsLog::Instance().ClearForTesting();
        echo_ = engine::LogStream::Echo();
        engine::LogStream::SetEcho(false);
    }
    ~ServicesTest() override {
        ServiceCredentials::ResetForTesting();
        engine::LogStream::SetEcho(echo_);
    }
    // Recorded calls of one service (and call, if given).
    static std::vector<nlohmann::json> Calls(const std::string& service, const std::string& call = "") {
        std::vector<nlohmann::json> out;
        for (const std::string& line : AnalyticsLog::Instance().Lines()) {
            nlohmann::json j = nlohmann::json::parse(line);
            if (j["service"] == service && (call.empty() || j["call"] == call)) out.push_back(j);
        }
        return out;
    }
    // Debug lines (level Log) in order, without their time stamps.
    static std::vector<std::string> DebugLines(const test_support::LogCapture& logs) {
        std::vector<std::string> out;
        for (auto& [type, text] : logs.lines) {
            if (type != engine::LogType::Log) continue;
            size_t stamp = text.find("]: ");
            out.push_back(stamp == std::string::npos ? text : text.substr(stamp + 3));
        }
        return out;
    }
    static int CountLine(const std::vector<std::string>& lines, const std::string& line) {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }

private:
    bool echo_ = true;
};

}  // namespace services_test

// A World for the game's own tests: no analytics history, the log's stderr
// echo off (restored afterwards), stepping until a condition holds, and
// readers of what the game logged and reported to the services.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "flow/scene_change_controller.h"
#include "services/analytics_log.h"
#include "support/log_lines.h"
#include "support/world_fixture.h"

namespace test_support {

class GameTest : public WorldTest {
protected:
    // `stepLimit`: how many frames StepUntil waits at the most by default.
    explicit GameTest(int stepLimit = 600) : stepLimit_(stepLimit) {
        AnalyticsLog::Instance().ClearForTesting();
        echo_ = engine::LogStream::Echo();
        engine::LogStream::SetEcho(false);
    }
    ~GameTest() override { engine::LogStream::SetEcho(echo_); }

    // Steps until `done` holds; false if it never did within `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool StepUntil(const std::function<bool()>& done) { return StepUntil(done, stepLimit_); }
    // Steps until a scene change has ended.
    bool StepUntilChangeEnds(int maxFrames) {
        return StepUntil(
            [] {
                auto* c = engine::FindObjectOfType<SceneChangeController>();
                return c && !c->IsChanging();
            },
            maxFrames);
    }
    bool StepUntilChangeEnds() { return StepUntilChangeEnds(stepLimit_); }

    // Recorded service calls, as JSON objects, of one service (and call, if given).
    static std::vector<nlohmann::json> ServiceCalls(const std::string& service,
                                                    const std::string& call = "") {
        return ServiceCallsIn(AnalyticsLog::Instance().Lines(), service, call);
    }
    // Debug lines (level Log) in order, without their time stamps.
    static std::vector<std::string> DebugLines(const LogCapture& logs) {
        std::vector<std::string> out;
        for (const auto& [type, text] : logs.lines)
            if (type == engine::LogType::Log) out.push_back(WithoutStamp(text));
        return out;
    }
    static bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
        return test_support::HasLine(lines, line);
    }
    static int CountLine(const std::vector<std::string>& lines, const std::string& line) {
        return test_support::CountLine(lines, line);
    }

private:
    int stepLimit_ = 600;
    bool echo_ = true;
};

}  // namespace test_support

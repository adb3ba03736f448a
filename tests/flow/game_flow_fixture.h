// A World with the game's real tables, atlases, prefabs and framework scenes
// (copied from the build tree's assets), a fresh player record and no analytics history.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/game_saver.h"
#include "flow/game_controller.h"
#include "flow/scene_change_controller.h"
#include "services/analytics_log.h"
#include "support/world_fixture.h"

namespace game_flow_test {

class GameFlowTest : public test_support::WorldTest {
protected:
    GameFlowTest() {
        namespace fs = std::filesystem;
        const fs::path assets = LAUNDRY_ASSETS_DIR;
        for (const char* dir : {"Data", "atlases", "prefabs"})
            if (fs::exists(assets / dir))
                fs::copy(assets / dir, root_ / dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const char* scene : {"StartGame", "GameLoading", "GameUI", "Level_3010101", "Level_3010102"})
            fs::copy_file(assets / "scenes" / (std::string(scene) + ".json"), root_ / "scenes" / (std::string(scene) + ".json"),
                          fs::copy_options::overwrite_existing);
        GameSaver::Instance().ResetForTesting();
        AnalyticsLog::Instance().ClearForTesting();
        echo_ = engine::LogStream::Echo();
        engine::LogStream::SetEcho(false);
    }
    ~GameFlowTest() override {
        GameSaver::Instance().ResetForTesting();
        engine::LogStream::SetEcho(echo_);
    }

    // Steps until `done` holds; false if it never did within `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool StepUntilChangeEnds(int maxFrames = 600) {
        return StepUntil([] {
            auto* c = engine::FindObjectOfType<SceneChangeController>();
            return c && !c->IsChanging();
        }, maxFrames);
    }
    static std::vector<std::string> LoadedNames() {
        std::vector<std::string> out;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            out.push_back(engine::SceneManager::GetSceneAt(i).name());
        return out;
    }
    // Recorded service calls, as JSON objects, of one service (and call, if given).
    static std::vector<nlohmann::json> ServiceCalls(const std::string& service, const std::string& call = "") {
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
    static bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
    static int CountLine(const std::vector<std::string>& lines, const std::string& line) {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }

private:
    bool echo_ = true;
};

}  // namespace game_flow_test

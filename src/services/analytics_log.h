// AnalyticsLog: where the service clients of this build send their calls.
// There is no network here: every call becomes one JSON line
//   {"service": "GameAnalytics", "call": "AddProgressionEvent", "args": {...}}
// appended to Analytics.log in the persistent data directory (the directory
// of the moment of the call), and is kept in memory for tools and tests.
// Credentials never enter a line: clients record only whether one was set.
// Any thread; a file that cannot be written is one error line per path.
#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/singleton.h"

class AnalyticsLog : public Singleton<AnalyticsLog> {
public:
    static constexpr const char* kFileName = "Analytics.log";

    // While one is alive on a thread, the lines that thread appends also name
    // the game's report that caused them: "report": {"name": "LevelStart", "args": {"level": 1}}.
    class ReportScope {
    public:
        ReportScope(std::string name, nlohmann::ordered_json args = nlohmann::ordered_json::object());
        ~ReportScope();
        ReportScope(const ReportScope&) = delete;
        ReportScope& operator=(const ReportScope&) = delete;

    private:
        nlohmann::ordered_json m_saved;
    };

    void Append(std::string_view service, std::string_view call, nlohmann::ordered_json args = nlohmann::ordered_json::object());
    // The lines recorded by this process, oldest first.
    std::vector<std::string> Lines() const;
    void ClearForTesting();
    // <persistent data directory>/Analytics.log
    static std::string FilePath();

private:
    friend class Singleton<AnalyticsLog>;
    AnalyticsLog() = default;

    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
    std::string m_failedPath;  // the last path that could not be written, logged once
};

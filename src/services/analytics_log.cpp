/*
 * Turns service calls into JSON lines and stores each in memory and in a file. ReportScope sets a
 * per-thread report that Append copies into the lines written while the scope lives. The line is
 * built before the lock is taken; m_lock then guards the stored lines and the failed path.
 */
#include "services/analytics_log.h"

#include <filesystem>
#include <fstream>

#include "platform/application.h"
#include "platform/log.h"

namespace {
thread_local nlohmann::ordered_json t_report;  // null: no report in progress
}  // namespace

// Saving the outer report lets scopes nest: the destructor puts it back, or null after the
// outermost scope.
AnalyticsLog::ReportScope::ReportScope(std::string name, nlohmann::ordered_json args) : m_saved(t_report) {
    t_report = nlohmann::ordered_json::object();
    t_report["name"] = std::move(name);
    t_report["args"] = std::move(args);
}

AnalyticsLog::ReportScope::~ReportScope() { t_report = std::move(m_saved); }

std::string AnalyticsLog::FilePath() {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / kFileName).string();
}

void AnalyticsLog::Append(std::string_view service, std::string_view call, nlohmann::ordered_json args) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["service"] = service;
    line["call"] = call;
    line["args"] = std::move(args);
    if (!t_report.is_null()) line["report"] = t_report;
    // Replacement of bad UTF-8 keeps a damaged text from throwing out of a report.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::string path = FilePath();

    bool report = false;
    {
        // One lock covers both stores, so threads of this process keep the same line order in
        // memory and in the file.
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back(text);
        std::ofstream out(path, std::ios::app | std::ios::binary);
        if (out) out << text << '\n';
        if (!out) {
            report = m_failedPath != path;
            m_failedPath = path;
        }
    }
    // Logged after the lock is released, since m_lock is not recursive and a log handler that
    // called Append would deadlock.
    if (report) engine::LogError("AnalyticsLog: cannot write " + path + ": is the data directory writable?");
}

std::vector<std::string> AnalyticsLog::Lines() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

void AnalyticsLog::ClearForTesting() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.clear();
    m_failedPath.clear();
}

/*
 * Four entry points, one per log level, feed a single bounded queue through Add.
 */
#include "foundation/console_mgr.h"

void ConsoleMgr::Log(std::string_view text) { Add(engine::LogType::Log, text); }
void ConsoleMgr::LogWarning(std::string_view text) { Add(engine::LogType::Warning, text); }
void ConsoleMgr::LogError(std::string_view text) { Add(engine::LogType::Error, text); }
void ConsoleMgr::LogException(std::string_view text) { Add(engine::LogType::Exception, text); }

void ConsoleMgr::Add(engine::LogType type, std::string_view text) {
    // Dropping the oldest line first keeps the queue within kMaxLines.
    if (m_lines.size() >= kMaxLines) m_lines.pop_front();
    m_lines.push_back({type, std::string(text)});
}

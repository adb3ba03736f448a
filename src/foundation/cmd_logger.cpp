/*
 * Passes log lines to the console, or queues them while none exists. The public calls end in Send,
 * which empties the queue before it delivers a new line, so the console receives lines in arrival
 * order.
 */
#include "foundation/cmd_logger.h"

#include "foundation/console_mgr.h"
#include "foundation/debugger.h"

std::deque<cacheLog> CmdLogger::logList;

void CmdLogger::CmdLog(std::string_view text) { Send(engine::LogType::Log, text); }
void CmdLogger::CmdWarning(std::string_view text) { Send(engine::LogType::Warning, text); }
void CmdLogger::CmdError(std::string_view text) { Send(engine::LogType::Error, text); }
void CmdLogger::CmdException(const std::exception& e) {
    Send(engine::LogType::Exception, KX::Debugger::ExceptionFullText(e));
}

void CmdLogger::Log(std::string_view text, engine::LogType level) {
    switch (level) {
        case engine::LogType::Error:
        // An exception that arrives as plain text becomes an error line; CmdException is the way
        // to send type Exception.
        case engine::LogType::Exception: CmdError(text); break;
        case engine::LogType::Assert:
        case engine::LogType::Warning: CmdWarning(text); break;
        case engine::LogType::Log: CmdLog(text); break;
    }
}

void CmdLogger::FlushLog() {
    if (logList.empty()) return;
    // Swap out first: a console operation that logs must not see a half-sent list.
    std::deque<cacheLog> pending;
    pending.swap(logList);
    ConsoleMgr& console = ConsoleMgr::Instance();
    for (const cacheLog& c : pending) {
        switch (c.type) {
            case engine::LogType::Error: console.LogError(c.msg); break;
            case engine::LogType::Warning: console.LogWarning(c.msg); break;
            case engine::LogType::Exception: console.LogException(c.msg); break;
            default: console.Log(c.msg); break;
        }
    }
}

void CmdLogger::Send(engine::LogType type, std::string_view text) {
    if (!ConsoleMgr::HasInstance()) {
        // Dropping before adding holds the limit: at 1024 lines, one leaves, 1023 remain and the
        // new one makes 1024 again.
        if (logList.size() >= kMaxCached) logList.pop_front();
        // The queue needs its own copy, because the viewed text may be gone by the time of the
        // flush.
        logList.push_back({type, std::string(text)});
        return;
    }
    // Sending the new line first would put it ahead of older ones.
    FlushLog();
    ConsoleMgr& console = ConsoleMgr::Instance();
    switch (type) {
        case engine::LogType::Error: console.LogError(text); break;
        case engine::LogType::Warning: console.LogWarning(text); break;
        case engine::LogType::Exception: console.LogException(text); break;
        default: console.Log(text); break;
    }
}

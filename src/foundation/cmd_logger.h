// Feed from the log handler to the in-game console. Until a ConsoleMgr
// exists, lines wait in logList; the first line after it exists flushes them
// to it in arrival order. The waiting list keeps only the newest kMaxCached
// lines, so a run that never opens a console does not grow without bound.
#pragma once
#include <deque>
#include <exception>
#include <string>
#include <string_view>

#include "platform/log.h"

struct cacheLog {
    engine::LogType type = engine::LogType::Log;
    std::string msg;
};

class CmdLogger {
public:
    static constexpr size_t kMaxCached = 1024;
    static std::deque<cacheLog> logList;  // the oldest line leaves from the front once full

    static void CmdLog(std::string_view text);
    static void CmdWarning(std::string_view text);
    static void CmdError(std::string_view text);
    static void CmdException(const std::exception& e);  // its full text: type, message and stack
    static void Log(std::string_view text, engine::LogType level);
    static void FlushLog();

private:
    static void Send(engine::LogType type, std::string_view text);
};

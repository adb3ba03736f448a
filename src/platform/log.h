// The engine log: five levels, a subscribable stream of (text, stack, level),
// and an echo to stderr. Stack traces come from the platform's backtrace for
// every level but Log.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType t);

using LogListener = std::function<void(const std::string& text, const std::string& stack, LogType type)>;

class LogStream {
public:
    // Returns an id for Unsubscribe. Listeners are called in subscription order.
    static int Subscribe(LogListener listener);
    static void Unsubscribe(int id);
    // Echo of every message to stderr (on by default; tests may silence it).
    static void SetEcho(bool on);
    static bool Echo();
};

void Log(LogType type, std::string_view text);
inline void LogInfo(std::string_view text) { Log(LogType::Log, text); }
inline void LogWarning(std::string_view text) { Log(LogType::Warning, text); }
inline void LogError(std::string_view text) { Log(LogType::Error, text); }
// An exception is logged as "TypeName: message" (its full text) at level Exception.
void LogException(const std::exception& e);
std::string ExceptionText(const std::exception& e);

// Current call stack, one frame per line ("" where the platform gives none).
std::string CaptureStackTrace(int skipFrames = 1);

}  // namespace engine

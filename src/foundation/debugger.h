// KX::Debugger: the static log facade of the framework.
//
// Log, LogWarning, LogError and LogDebug stamp the message "[HH:mm:ss.fff]: text"
// (local time) and hand it to the engine log. Switches, fixed for the run:
// LogDebug and LogError always reach the engine log; Log and LogWarning are
// silent (logSwitch is off), so they write nothing anywhere.
//
// Independently, the facade listens to the engine log stream (from its first
// use on): every engine message, stamped or not, goes to the console feed
// (CmdLogger), to Debug.log in the persistent data directory (rewritten at
// each start, one flushed line per message plus the stack trace line for any
// level but Log) and to a 16-entry history.
//
// The format overloads take composite formats ("{0}", "{1}", see
// composite_format.h); a malformed format logs the format text unchanged.
//
// The file is opened at the first use of the facade, in the persistent data
// directory of that moment (engine::Application::persistentDataPath()). Tests
// and laundry-sim re-point it with UseLogDirectory(dir) (or set the data
// directory before anything logs).
// Main thread only.
#pragma once
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/composite_format.h"
#include "platform/log.h"

namespace KX {

class Debugger {
public:
    using LogCallBackFn = std::function<void(const std::string& text, const std::string& stack, engine::LogType level)>;
    static constexpr size_t kHistorySize = 16;

    static void Log(std::string_view text);
    template <class... A>
        requires(sizeof...(A) > 0)
    static void Log(std::string_view format, const A&... args) {
        if (!LogSwitch()) return;
        Log(std::string_view(Compose(format, {FormatArg(args)...})));
    }

    static void LogWarning(std::string_view text);
    template <class... A>
        requires(sizeof...(A) > 0)
    static void LogWarning(std::string_view format, const A&... args) {
        if (!LogSwitch()) return;
        LogWarning(std::string_view(Compose(format, {FormatArg(args)...})));
    }

    static void LogError(std::string_view text);
    template <class... A>
        requires(sizeof...(A) > 0)
    static void LogError(std::string_view format, const A&... args) {
        LogError(std::string_view(Compose(format, {FormatArg(args)...})));
    }

    static void LogDebug(std::string_view text);
    template <class... A>
        requires(sizeof...(A) > 0)
    static void LogDebug(std::string_view format, const A&... args) {
        if (!IsDebug()) return;
        LogDebug(std::string_view(Compose(format, {FormatArg(args)...})));
    }

    // The exception's own text ("Type: message") at level Exception, unstamped.
    static void LogException(const std::exception& e);
    // Error/Exception -> LogError, Assert/Warning -> LogWarning, Log -> Log.
    static void LogWithTime(std::string_view text, engine::LogType level);

    // Subscribes LogCallBack to the engine log stream, once. Runs by itself at
    // the first use of the facade.
    static void Start();
    // Unsubscribes and closes Debug.log. Nothing in the game calls it.
    static void ShutDown();
    // Handler of the engine log stream.
    static void LogCallBack(const std::string& text, const std::string& stack, engine::LogType level);
    // Appends each history entry, oldest first, each followed by "\n".
    static void GetHistory(std::string& builder);

    // --- state ---
    static bool IsStart();
    static bool IsDebug();    // true
    static bool LogSwitch();  // false
    static std::vector<std::string> History();  // oldest first
    // A stack text that replaces the engine's for the next handled message only.
    static void SetThreadStack(std::string stack);
    static const std::string& ThreadStack();
    // Told of every handled message (text, chosen stack, level); does nothing at first.
    static LogCallBackFn& OnLogCallBack();

    // "[HH:mm:ss.fff]: text" with the current local time.
    static std::string Stamp(std::string_view text);
    // Type name, message and, where the platform gives one, the current stack.
    static std::string ExceptionFullText(const std::exception& e);

    // Re-opens Debug.log in `directory` (created if missing, file truncated).
    // For tests and laundry-sim, which keep their files out of the user's data.
    static void UseLogDirectory(const std::string& directory);
    // The Debug.log currently written ("" if none could be opened).
    static std::string LogFilePath();

private:
    static std::string Compose(std::string_view format, std::initializer_list<FormatArg> args);
};

}  // namespace KX

/*
 * Messages pass through here in two halves. The logging calls stamp a text and give it to the
 * engine log; LogCallBack, subscribed to the engine's stream, takes what arrives there and spreads
 * it to the command logger, the file, the listener and the history. Both halves share one
 * DebuggerState, reached through S(), whose first call also subscribes the handler. Code that
 * needs the handler in place must therefore go through S() before it logs.
 */
#include "foundation/debugger.h"

#include <chrono>
#include <ctime>
#include <deque>
#include <filesystem>

#include "foundation/cmd_logger.h"
#include "foundation/console_mgr.h"
#include "foundation/file_logger.h"

namespace KX {
namespace {

struct DebuggerState {
    std::string threadStack;
    std::deque<std::string> history;
    // Starts as an empty function rather than null. LogCallBack tests it all the same, because
    // OnLogCallBack hands out a reference through which it can be emptied.
    Debugger::LogCallBackFn onLogCallBack = [](const std::string&, const std::string&, engine::LogType) {};
    FileLogger fileLogger;  // opens Debug.log
    bool isStart = false;
    bool isDebug = true;
    bool logSwitch = false;
    // 0 means not subscribed.
    int subscription = 0;
    // Stays true after ShutDown, so later calls don't restart the facade; only an explicit Start
    // does.
    bool booted = false;
};

// A function-local static is built at the first call, so logging from another file's static
// initializer still finds a complete state.
DebuggerState& Raw() {
    static DebuggerState s;
    return s;
}

// The state, started at the first use of the facade.
DebuggerState& S() {
    DebuggerState& s = Raw();
    if (!s.booted) {
        // Must be set before Start, which calls S() itself and would otherwise recurse without
        // end.
        s.booted = true;
        Debugger::Start();
    }
    return s;
}

// Strips trailing breaks only: "a\nb\r\n" becomes "a\nb", and a text of nothing but breaks becomes
// empty.
std::string TrimLineBreaks(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    return text.substr(0, end);
}

}  // namespace

std::string Debugger::Stamp(std::string_view text) {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    long long ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // The remainder is negative for a clock before 1970: -1 becomes 999.
    if (ms < 0) ms += 1000;
    std::tm local{};
    localtime_r(&t, &local);
    return fmt::format("[{:02}:{:02}:{:02}.{:03}]: {}", local.tm_hour, local.tm_min, local.tm_sec, ms, text);
}

std::string Debugger::Compose(std::string_view format, std::initializer_list<FormatArg> args) {
    try {
        return FormatComposite(format, std::span<const FormatArg>(args.begin(), args.size()));
    } catch (const FormatError&) {
        // A bad format in a log call must not take the caller down.
        return std::string(format);
    }
}

void Debugger::Log(std::string_view text) {
    if (!S().logSwitch) return;
    engine::Log(engine::LogType::Log, Stamp(text));
}

void Debugger::LogWarning(std::string_view text) {
    if (!S().logSwitch) return;
    engine::Log(engine::LogType::Warning, Stamp(text));
}

void Debugger::LogError(std::string_view text) {
    // Called for its side effect: the handler is subscribed before the message goes out, so even a
    // first error is handled.
    S();
    engine::Log(engine::LogType::Error, Stamp(text));
}

void Debugger::LogDebug(std::string_view text) {
    if (!S().isDebug) return;
    engine::Log(engine::LogType::Log, Stamp(text));
}

void Debugger::LogException(const std::exception& e) {
    S();
    engine::LogException(e);
}

void Debugger::LogWithTime(std::string_view text, engine::LogType level) {
    switch (level) {
        case engine::LogType::Error:
        case engine::LogType::Exception: LogError(text); break;
        case engine::LogType::Assert:
        case engine::LogType::Warning: LogWarning(text); break;
        case engine::LogType::Log: Log(text); break;
    }
}

void Debugger::Start() {
    DebuggerState& s = S();
    // If Start is the very first call, S() has already run it once from inside; this check then
    // prevents a second subscription.
    if (s.isStart) return;
    s.subscription = engine::LogStream::Subscribe(
        [](const std::string& text, const std::string& stack, engine::LogType level) { LogCallBack(text, stack, level); });
    s.isStart = true;
    Log("Debugger start");
}

void Debugger::ShutDown() {
    DebuggerState& s = S();
    s.isStart = false;
    // Unsubscribing comes before the file is closed, so the handler is not left writing to a
    // closed log. The 0 stored afterwards makes a repeated call skip this step.
    if (s.subscription != 0) engine::LogStream::Unsubscribe(s.subscription);
    s.subscription = 0;
    Log("Debugger ShutDown");
    s.fileLogger.ShutDown();
}

void Debugger::LogCallBack(const std::string& text, const std::string& stack, engine::LogType level) {
    DebuggerState& s = S();
    CmdLogger::Log(text, level);
    s.fileLogger.Write(text);
    std::string chosenStack = stack;
    if (level != engine::LogType::Log) {
        // A message containing "java" is still written like the others, but does not open the
        // console.
        if ((level == engine::LogType::Error || level == engine::LogType::Exception) &&
            text.find("java") == std::string::npos)
            ConsoleMgr::IsOpen = true;
        if (!s.threadStack.empty()) chosenStack = s.threadStack;
        // The engine ends every frame with a line break; the file line adds its own.
        std::string stackLine = TrimLineBreaks(chosenStack);
        CmdLogger::Log(stackLine, level);
        s.fileLogger.Write(stackLine);
    }
    if (s.onLogCallBack) s.onLogCallBack(text, chosenStack, level);
    // Cleared after every message, even one of level Log that did not use it, so a stack never
    // sticks to a later, unrelated message.
    s.threadStack.clear();
    while (s.history.size() >= kHistorySize) s.history.pop_front();
    // Room was made just above, so the history stays within kHistorySize. It holds the message
    // text without its stack.
    s.history.push_back(text);
}

void Debugger::GetHistory(std::string& builder) {
    for (const std::string& line : S().history) {
        builder += line;
        builder += '\n';
    }
}

bool Debugger::IsStart() { return S().isStart; }
bool Debugger::IsDebug() { return S().isDebug; }
bool Debugger::LogSwitch() { return S().logSwitch; }

std::vector<std::string> Debugger::History() {
    const auto& h = S().history;
    return std::vector<std::string>(h.begin(), h.end());
}

void Debugger::SetThreadStack(std::string stack) { S().threadStack = std::move(stack); }
// Refers to the live state: the text is emptied once the next message is handled.
const std::string& Debugger::ThreadStack() { return S().threadStack; }
Debugger::LogCallBackFn& Debugger::OnLogCallBack() { return S().onLogCallBack; }

std::string Debugger::ExceptionFullText(const std::exception& e) {
    std::string text = engine::ExceptionText(e);
    // This is the stack at the point of this call, not the one at the throw.
    std::string stack = TrimLineBreaks(engine::CaptureStackTrace(1));
    if (!stack.empty()) text += "\n" + stack;
    return text;
}

void Debugger::UseLogDirectory(const std::string& directory) {
    DebuggerState& s = S();
    // The new logger is constructed before it replaces the old one, so both exist for a moment.
    s.fileLogger = FileLogger((std::filesystem::path(directory) / FileLogger::kFileName).string());
}

std::string Debugger::LogFilePath() {
    // Makes sure the state, and with it the file logger, exists before the static queries below.
    S();
    return FileLogger::IsOpen() ? FileLogger::Path() : std::string();
}

}  // namespace KX

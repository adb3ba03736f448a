/*
 * Sends each message to the console or stderr and then to the subscribed listeners, with a stack
 * trace for every level but Log. Log is the centre: it captures the trace, echoes, and calls a
 * copy of the listener list held in one shared state. Exceptions take the same path after their
 * type name has been made readable.
 */
#include "platform/log.h"

#include <cxxabi.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>  // emscripten_get_callstack
#else
#include <execinfo.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace engine {
namespace {

struct Listener {
    int id;
    LogListener fn;
};

// Ids start at 1 and are not handed out again after Unsubscribe, so an old id cannot remove a
// newer listener.
struct LogState {
    std::vector<Listener> listeners;
    int nextId = 1;
    bool echo = true;
    int depth = 0;  // guards against a listener that logs from inside a listener
};

// Built on first use, so code that logs or subscribes during static initialisation finds it ready.
LogState& State() {
    static LogState s;
    return s;
}

// Turns "St13runtime_error" into "std::runtime_error". The result is allocated with malloc, hence
// std::free as the deleter. A name that cannot be demangled is returned as it came.
std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(name);
}

}  // namespace

#ifdef __EMSCRIPTEN__
// In a page each line goes to the console at its own level; under node (the
// tools) to stderr, as natively, so that stdout keeps only their reports.
EM_JS(void, EchoToConsole, (int level, const char* line), {
    const text = UTF8ToString(line);
    if (typeof window === 'undefined') { err(text); return; }
    (level === 0 ? console.error : level === 1 ? console.warn : console.log)(text);
});
#endif

namespace {

void Echo(LogType type, const std::string& msg) {
#ifdef __EMSCRIPTEN__
    const std::string line = std::string("[") + LogTypeName(type) + "] " + msg;
    const bool error = type == LogType::Error || type == LogType::Assert || type == LogType::Exception;
    EchoToConsole(error ? 0 : type == LogType::Warning ? 1 : 2, line.c_str());
#else
    std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), msg.c_str());
#endif
}

}  // namespace

const char* LogTypeName(LogType t) {
    switch (t) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    // Reached by a value outside the enum, for example one cast from an int.
    return "Log";
}

int LogStream::Subscribe(LogListener listener) {
    auto& s = State();
    int id = s.nextId++;
    s.listeners.push_back({id, std::move(listener)});
    return id;
}

// An unknown id does nothing. A listener removed while a message is being delivered may still get
// that message, since Log walks a copy.
void LogStream::Unsubscribe(int id) {
    auto& l = State().listeners;
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->id == id) {
            l.erase(it);
            return;
        }
}

void LogStream::SetEcho(bool on) { State().echo = on; }
bool LogStream::Echo() { return State().echo; }

#ifdef __EMSCRIPTEN__
// The browser's own trace, with demangled C++ names.
std::string CaptureStackTrace(int skipFrames) {
    constexpr int kFlags = EM_LOG_C_STACK | EM_LOG_DEMANGLE | EM_LOG_NO_PATHS;
    // The first call, without a buffer, asks for the size needed; the second fills the string,
    // which is then cut at the terminating NUL.
    const int size = emscripten_get_callstack(kFlags, nullptr, 0);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) emscripten_get_callstack(kFlags, out.data(), size);
    out.resize(out.find('\0') == std::string::npos ? out.size() : out.find('\0'));
    // Drops whole lines from the top; the extra one stands for this function's own frame.
    for (int i = 0; i < skipFrames + 1 && !out.empty(); ++i) {
        auto nl = out.find('\n');
        out.erase(0, nl == std::string::npos ? out.size() : nl + 1);
    }
    if (out.empty()) out = "(no stack trace)\n";
    return out;
}
#else
// Frame 0 is this function, so with skipFrames 1 the listing starts at frame 2. At most 48 frames
// are captured, which cuts off the outermost callers of a deeper stack.
std::string CaptureStackTrace(int skipFrames) {
    void* frames[48];
    int n = backtrace(frames, 48);
    char** symbols = backtrace_symbols(frames, n);
    std::string out;
    if (!symbols) return out;
    for (int i = skipFrames + 1; i < n; ++i) {
        std::string line = symbols[i];
        // "binary(mangled+0x12) [0x...]": demangle the middle part.
        auto open = line.find('('), plus = line.find('+', open == std::string::npos ? 0 : open);
        // "app(_ZN6engine3FooEv+0x12) [0x1]" becomes "app(engine::Foo()+0x12) [0x1]". A frame
        // without a symbol, such as "app(+0x12)", has nothing between the marks and stays as it
        // is.
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1)
            line = line.substr(0, open + 1) + Demangle(line.substr(open + 1, plus - open - 1).c_str()) + line.substr(plus);
        out += line;
        out += '\n';
    }
    // The array and its strings are one block, so a single free releases them all.
    std::free(symbols);
    if (out.empty()) out = "(no stack trace)\n";
    return out;
}
#endif

void Log(LogType type, std::string_view text) {
    auto& s = State();
    std::string msg(text);
    // Skips one frame more than CaptureStackTrace itself, so that Log does not head its own trace.
    std::string stack = type == LogType::Log ? std::string() : CaptureStackTrace(1);
    if (s.echo) Echo(type, msg);
    // Five nested calls reach the listeners, entering at depth 0 to 4; a sixth enters at 5 and is
    // merely echoed. This ends the recursion when a listener logs on every message.
    if (s.depth > 4) return;
    ++s.depth;
    // Copy: a listener may subscribe or unsubscribe while being told.
    auto listeners = s.listeners;
    for (auto& l : listeners) l.fn(msg, stack, type);
    --s.depth;
}

// typeid on the reference gives the dynamic type, so a derived exception caught as std::exception
// is still named by its own class.
std::string ExceptionText(const std::exception& e) {
    return Demangle(typeid(e).name()) + ": " + e.what();
}

// The trace attached is that of the place that logs, not of the throw.
void LogException(const std::exception& e) { Log(LogType::Exception, ExceptionText(e)); }

}  // namespace engine

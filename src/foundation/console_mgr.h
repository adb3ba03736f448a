// Receiving end of the in-game console. No console view is part of the game:
// the four operations keep the most recent lines (for a debug view or a test)
// and IsOpen says that the console should be shown, raised by the log handler
// when an error arrives.
#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "foundation/singleton.h"
#include "platform/log.h"

class ConsoleMgr : public Singleton<ConsoleMgr> {
public:
    struct Line {
        engine::LogType type = engine::LogType::Log;
        std::string text;
    };
    static constexpr size_t kMaxLines = 256;

    static inline bool IsOpen = false;

    void Log(std::string_view text);
    void LogWarning(std::string_view text);
    void LogError(std::string_view text);
    void LogException(std::string_view text);

    const std::deque<Line>& Lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }

private:
    void Add(engine::LogType type, std::string_view text);
    std::deque<Line> m_lines;
};

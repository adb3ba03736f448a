// Writes log lines to Debug.log. All instances share one writer: constructing
// a FileLogger (re)opens that writer, truncating the file, so every run starts
// a fresh file. Each line is flushed at once, so a killed process loses
// nothing. If the file cannot be opened an error line goes to the engine log
// and lines are dropped until a later open succeeds.
#pragma once
#include <string>
#include <string_view>

#include "foundation/i_logger.h"

class FileLogger : public ILogger {
public:
    // Opens DefaultPath().
    FileLogger();
    // Opens the given file (created or truncated).
    explicit FileLogger(const std::string& path);

    void Write(std::string_view text) override;  // the text and a line break, flushed
    void ShutDown() override;                    // flushes, closes and forgets the writer

    static bool IsOpen();
    static std::string Path();  // the file last opened ("" before any)
    // <persistent data directory>/Debug.log
    static std::string DefaultPath();
    static constexpr const char* kFileName = "Debug.log";

private:
    static void Open(const std::string& path);
};

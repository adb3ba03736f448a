/*
 * Writes text lines through one file handle kept in a function-local static, so the instances and
 * the static queries all see the same state. Opening closes the earlier file first; a null handle
 * means closed and turns both writing and closing again into no-ops.
 */
#include "foundation/file_logger.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/application.h"
#include "platform/log.h"

namespace {

struct Writer {
    std::FILE* file = nullptr;
    std::string path;
};

Writer& SharedWriter() {
    static Writer w;
    return w;
}

void CloseWriter(Writer& w) {
    if (!w.file) return;
    std::fflush(w.file);
    std::fclose(w.file);
    w.file = nullptr;
}

}  // namespace

FileLogger::FileLogger() { Open(DefaultPath()); }

FileLogger::FileLogger(const std::string& path) { Open(path); }

std::string FileLogger::DefaultPath() {
    // Inside the engine's editor the log sits in the working directory.
    if (engine::Application::isEditor()) return kFileName;
    return engine::Application::persistentDataPath() + "/" + kFileName;
}

void FileLogger::Open(const std::string& path) {
    Writer& w = SharedWriter();
    CloseWriter(w);
    // Stored before the open is tried, so Path() names the file even when opening it fails.
    w.path = path;
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. The error code overload reports a failure without
    // throwing; the fopen below then fails and logs it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Binary mode: the texts are UTF-8 already and go out byte for byte.
    w.file = std::fopen(path.c_str(), "wb");
    if (!w.file) engine::LogError("Debug.log cannot be opened, log lines are not written to a file: " + path);
}

void FileLogger::Write(std::string_view text) {
    Writer& w = SharedWriter();
    if (!w.file) return;
    // Written by length, since a string_view need not end in a zero byte.
    std::fwrite(text.data(), 1, text.size(), w.file);
    std::fputc('\n', w.file);
    std::fflush(w.file);
}

void FileLogger::ShutDown() { CloseWriter(SharedWriter()); }

bool FileLogger::IsOpen() { return SharedWriter().file != nullptr; }

std::string FileLogger::Path() { return SharedWriter().path; }

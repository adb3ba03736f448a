// A fresh directory per test for Debug.log and other files.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/debugger.h"
#include "platform/log.h"

// Works only while a test is running, since current_test_info() is null otherwise. The path is the
// same on each run, so leftovers are removed before it is created again.
inline std::filesystem::path FreshTestDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "laundry-foundation-tests" /
                                (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A missing file gives an empty list, because the first getline already fails.
inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Debug.log re-pointed at a fresh directory, stderr echo off.
class DebugLogTest : public ::testing::Test {
protected:
    // The echo setting is global, so TearDown switches it back on. The directory is created before
    // the debugger is pointed at it.
    void SetUp() override {
        engine::LogStream::SetEcho(false);
        dir = FreshTestDir();
        KX::Debugger::UseLogDirectory(dir.string());
    }
    void TearDown() override { engine::LogStream::SetEcho(true); }
    std::vector<std::string> LogLines() const { return ReadLines(dir / "Debug.log"); }
    // The file without the frames of platform stack traces ("bin(fn+0x1) [0x...]").
    std::vector<std::string> MessageLines() const {
        // A line is taken for a stack frame if it ends in ']' and contains " [0x"; a message of
        // that shape would be dropped too.
        std::vector<std::string> out;
        for (auto& l : LogLines())
            if (!(l.size() > 3 && l.back() == ']' && l.find(" [0x") != std::string::npos)) out.push_back(l);
        return out;
    }
    std::filesystem::path dir;
};

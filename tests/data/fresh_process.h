// Running a check in a fresh process: the tables (DICT_ITEMS, DICT_LEVEL)
// and GameSaver load once per process, so a test that needs its own tables
// or a not-yet-loaded GameSaver runs its body in a freshly started copy of
// the test program (gtest's "threadsafe" death-test style re-executes the
// binary).
#pragma once
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace fresh_process {

// Runs body, reports its failed expectations on stderr and ends the process:
// exit code 0 when none failed. For use inside IN_FRESH_PROCESS.
[[noreturn]] inline void RunAndExit(const std::function<void()>& body) {
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        body();
    }
    for (int i = 0; i < results.size(); ++i) {
        const auto& r = results.GetTestPartResult(i);
        std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(),
                     r.message());
    }
    std::fflush(stderr);
    std::_Exit(results.size() == 0 ? 0 : 1);
}

}  // namespace fresh_process

// Runs the statements in a freshly started copy of the test program; the
// test fails with the child's failure messages if any expectation inside failed.
#define IN_FRESH_PROCESS(...)                                                                           \
    do {                                                                                                \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                 \
        auto fresh_process_body = [&] { __VA_ARGS__; };                                                 \
        EXPECT_EXIT(::fresh_process::RunAndExit(fresh_process_body), ::testing::ExitedWithCode(0), ""); \
    } while (0)

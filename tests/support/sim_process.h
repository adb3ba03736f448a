// Runs of the built laundry-sim program from a test: a temporary folder of
// the test's own, the program started with arguments (stdout and stderr to
// files), and readers of what a run leaves behind (report, Debug.log,
// Analytics.log).
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "support/log_lines.h"

namespace sim_test {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> ReadLines(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// A file's JSON; discarded when the file is missing or not JSON.
inline nlohmann::json ReadJson(const fs::path& p) {
    return nlohmann::json::parse(ReadAll(p), nullptr, false);
}

// A Debug.log's lines without their time stamps.
inline std::vector<std::string> LogTexts(const fs::path& file) {
    return test_support::WithoutStamps(ReadLines(file));
}

// The recorded service calls of an Analytics.log of one service (and call, if given).
inline std::vector<nlohmann::json> ServiceCalls(const fs::path& file, const std::string& service,
                                                const std::string& call = "") {
    return test_support::ServiceCallsIn(ReadLines(file), service, call);
}

// One word for the shell, whatever it holds.
inline std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct SimRun {
    int exitCode = -1;  // -1: did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `args`, its stdout into `outFile` and stderr into `errFile`;
// with `limitSeconds`, a run that hangs is killed (exit code 124, or -1).
inline SimRun RunProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& outFile,
                         const fs::path& errFile, int limitSeconds = 0) {
    std::string cmd = ShellQuote(program.string());
    if (limitSeconds > 0) cmd = "timeout -k 5 " + std::to_string(limitSeconds) + " " + cmd;
    for (const std::string& a : args) cmd += " " + ShellQuote(a);
    cmd += " >" + ShellQuote(outFile.string()) + " 2>" + ShellQuote(errFile.string());
    const int status = std::system(cmd.c_str());
    SimRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(outFile);
    run.err = ReadAll(errFile);
    return run;
}

// The built laundry-sim, as RunProgram.
inline SimRun RunSim(const std::vector<std::string>& args, const fs::path& outFile, const fs::path& errFile,
                     int limitSeconds = 0) {
    return RunProgram(fs::path(LAUNDRY_BINARY_DIR) / "laundry-sim", args, outFile, errFile, limitSeconds);
}

// The autopilot on each of `seeds` for `seconds`, one child process each, all
// at once, in `dir`: seed N writes seedN.json (its report), seedN.out and
// seedN.err, its data in seedN_data. The runs in the order of `seeds`.
inline std::vector<SimRun> RunAutopilotSeeds(const fs::path& dir, const std::vector<int>& seeds, int seconds) {
    std::vector<std::future<SimRun>> runs;
    for (int seed : seeds) {
        const std::string name = "seed" + std::to_string(seed);
        runs.push_back(std::async(std::launch::async, [dir, seed, seconds, name] {
            return RunSim({"--seconds", std::to_string(seconds), "--click", "startBtn", "--autopilot", "--seed",
                           std::to_string(seed), "--data-dir", (dir / (name + "_data")).string(), "--report",
                           (dir / (name + ".json")).string()},
                          dir / (name + ".out"), dir / (name + ".err"));
        }));
    }
    std::vector<SimRun> out;
    for (auto& run : runs) out.push_back(run.get());
    return out;
}

// A fresh folder per test (`dir`), removed afterwards; `data` inside it is
// the data directory runs are usually given.
class SimTest : public ::testing::Test {
protected:
    SimTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("laundry_e2e_" + std::to_string(::getpid()) + "_" +
                                           info->test_suite_name() + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        data = dir / "data";
    }
    ~SimTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A run whose stdout and stderr land in out.txt and err.txt of the folder.
    SimRun Run(const std::vector<std::string>& args, int limitSeconds = 0) {
        return RunSim(args, dir / "out.txt", dir / "err.txt", limitSeconds);
    }
    // A run named `name` with a data directory and report of its own; its
    // report, or null when it failed (the failure is the test's).
    nlohmann::json RunReport(const std::string& name, const std::vector<std::string>& args) {
        std::vector<std::string> full = {"--data-dir", (dir / (name + "_data")).string(), "--report",
                                         (dir / (name + ".json")).string()};
        full.insert(full.end(), args.begin(), args.end());
        const SimRun run = RunSim(full, dir / (name + ".out"), dir / (name + ".err"));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json report = ReadJson(dir / (name + ".json"));
        return report.is_discarded() ? nlohmann::json() : report;
    }

    fs::path dir, data;
};

}  // namespace sim_test

// RunPool: child programs run side by side, at most `jobs` at once, each
// with no input, its output thrown away and its error stream in a file of
// its own. The first run that fails (non-zero exit, killed by a signal, or
// could not start) stops the pool: the runs still going are ended (SIGTERM,
// by their process id) and waited for, and no new one starts. An interrupt
// or termination of this process (SIGINT, SIGTERM) stops it the same way, so
// the caller can still clean up.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct ChildRun {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::string errFile;
};

struct PoolResult {
    bool ok = true;
    size_t failed = 0;      // the run that failed, when !ok
    std::string why;        // "exit 2", "killed by signal 9", "cannot start: ...", "interrupted"
    bool interrupted = false;
};

class RunPool {
public:
    // `progress(done)` is called about ten times a second and after each run ends.
    static PoolResult RunAll(const std::vector<ChildRun>& runs, int jobs, const std::function<void(size_t)>& progress);
};

/*
 * Runs child processes in parallel from a single thread, by polling. Each round of RunAll looks at
 * the stop flag, fills free slots through Spawn, then collects the children that have ended
 * without blocking. StopSignals holds the signal handlers for the length of the call and puts the
 * former ones back on each way out. Every early return first ends and reaps the children still
 * running, so none is left behind. The flag and handlers are process-wide, so two pools must not
 * run at once.
 */
#include "balance/run_pool.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

volatile sig_atomic_t gStop = 0;
void OnStop(int) { gStop = 1; }

// SIGINT and SIGTERM only set a flag while the pool runs.
struct StopSignals {
    struct sigaction oldInt{}, oldTerm{};
    StopSignals() {
        // Cleared before the handlers go in, so an interrupt from an earlier pool does not stop
        // this one.
        gStop = 0;
        struct sigaction sa{};
        sa.sa_handler = OnStop;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &oldInt);
        sigaction(SIGTERM, &sa, &oldTerm);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
    }
};

struct Running {
    pid_t pid = 0;
    size_t index = 0;
};

// Starts one run; 0 with `why` set when it could not.
pid_t Spawn(const ChildRun& run, std::string& why) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, run.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    // The pointers borrow the strings of run.argv, which must outlive the spawn call; the cast
    // only meets its signature.
    for (const std::string& a : run.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns its error number, hence strerror(rc) and not errno.
    if (rc != 0) {
        why = std::string("cannot start: ") + std::strerror(rc);
        return 0;
    }
    return pid;
}

std::string Describe(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "ended oddly";
}

}  // namespace

PoolResult RunPool::RunAll(const std::vector<ChildRun>& runs, int jobs, const std::function<void(size_t)>& progress) {
    PoolResult result;
    const StopSignals signals;
    std::vector<Running> running;
    size_t next = 0, done = 0;
    auto stopAll = [&] {
        // All are signalled before any is waited for, so they shut down side by side.
        for (const Running& r : running) ::kill(r.pid, SIGTERM);
        for (const Running& r : running) {
            int status = 0;
            // A signal to this process can break the wait off; giving up then would leave the
            // child unreaped.
            while (::waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        running.clear();
    };
    while (done < runs.size()) {
        if (gStop) {
            stopAll();
            return PoolResult{false, 0, "interrupted", true};
        }
        while (result.ok && next < runs.size() && static_cast<int>(running.size()) < jobs) {
            std::string why;
            const pid_t pid = Spawn(runs[next], why);
            if (pid == 0) {
                result = PoolResult{false, next, why};
                stopAll();
                return result;
            }
            running.push_back(Running{pid, next++});
        }
        bool ended = false;
        for (size_t i = 0; i < running.size();) {
            int status = 0;
            const pid_t got = ::waitpid(running[i].pid, &status, WNOHANG);
            // 0 means the child is still running; an interrupted call is simply tried again next
            // round.
            if (got == 0 || (got < 0 && errno == EINTR)) {
                ++i;
                continue;
            }
            const size_t index = running[i].index;
            // Erasing moves the next entry into slot i, so i stays put on this path.
            running.erase(running.begin() + static_cast<long>(i));
            ++done;
            ended = true;
            if (got < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                result = PoolResult{false, index, got < 0 ? std::string("lost: ") + std::strerror(errno) : Describe(status)};
                stopAll();
                // Ctrl-C in a terminal reaches the children too, so one may die of it before the
                // flag is looked at; the result then names the interrupt, not that run.
                if (gStop) result = PoolResult{false, 0, "interrupted", true};  // the run went down with us
                return result;
            }
        }
        if (progress) progress(done);
        // Sleeps only when nothing ended, so a freed slot is filled at once.
        if (!ended && done < runs.size()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return result;
}

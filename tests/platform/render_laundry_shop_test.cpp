// laundry-shop as a program: it refuses to start without a display, and with
// one it draws frames until its window is closed, then exits 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "render_test_window.h"

namespace {

const std::string kProgram = std::string(LAUNDRY_BINARY_DIR) + "/laundry-shop";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts the program with stderr to `errPath`; `unsetDisplay` runs it headless.
pid_t Start(const std::string& errPath, bool unsetDisplay) {
    pid_t pid = fork();
    if (pid == 0) {
        if (unsetDisplay) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
        }
        setenv("XDG_DATA_HOME", (std::string(LAUNDRY_BINARY_DIR) + "/render_laundry_shop_data").c_str(), 1);
        if (!freopen(errPath.c_str(), "w", stderr)) _exit(127);
        if (!freopen("/dev/null", "w", stdout)) _exit(127);
        execl(kProgram.c_str(), kProgram.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Exit status, or -1 when it has not ended within `seconds`.
int WaitFor(pid_t pid, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Polled rather than --sync: xdotool gives up with an X error when another
// test's window closes during its search.
bool WindowShown() {
    for (int i = 0; i < 200; ++i) {
        if (std::system("xdotool search --onlyvisible --name '^Laundry Shop$' >/dev/null 2>&1") == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace

TEST(RenderLaundryShop, WithoutADisplayItNamesTheHeadlessProgramAndFails) {
    ASSERT_EQ(access(kProgram.c_str(), X_OK), 0) << "build laundry-shop first: " << kProgram;
    std::string err = std::string(LAUNDRY_BINARY_DIR) + "/render_laundry_shop_headless.err";
    EXPECT_EQ(WaitFor(Start(err, true), 20.0), 1);
    std::string text = ReadFile(err);
    EXPECT_NE(text.find("laundry-sim"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line expected: " << text;
}

TEST(RenderLaundryShop, ClosingTheWindowEndsTheRunWithExitZero) {
    if (!render_test::HasDisplay()) GTEST_SKIP() << "no DISPLAY: run the drawing tests under scripts/with_display.sh";
    ASSERT_EQ(access(kProgram.c_str(), X_OK), 0) << "build laundry-shop first: " << kProgram;
    std::string err = std::string(LAUNDRY_BINARY_DIR) + "/render_laundry_shop.err";
    pid_t pid = Start(err, false);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WindowShown()) << ReadFile(err);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // some frames
    // SDL turns SIGTERM into its quit event, the path a closed window takes.
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid, 20.0), 0) << ReadFile(err);
    EXPECT_EQ(ReadFile(err).find("[Error]"), std::string::npos) << ReadFile(err);
}

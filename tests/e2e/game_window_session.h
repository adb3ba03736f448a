// GameWindowSession: the real laundry-shop program on an X server of its own,
// watched and driven from outside the way a person would: screen grabs of its
// window through Xlib, pointer input through xdotool.
//
// Each session starts its own Xvfb (so parallel window tests neither overlap
// this window nor share its pointer) and gives the game a fresh
// XDG_DATA_HOME, so every run is a new player (unless it is given one, for
// a player coming back). Tests skip when there is no
// DISPLAY at all: that is how the suite says "this is not the display pass".
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/png_writer.h"

// A child that opens a window: keep the sanitizers, drop only the exit-time
// leak check (see the call site).
inline void NoLeakCheckAtExit() {
    const char* cur = getenv("ASAN_OPTIONS");
    std::string opts = cur ? cur : "";
    if (!opts.empty()) opts += ":";
    setenv("ASAN_OPTIONS", (opts + "detect_leaks=0").c_str(), 1);
}

namespace shots {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// Where the screenshots go for a person to look at.
inline fs::path ShotsDir() {
    fs::path dir = fs::path(LAUNDRY_BINARY_DIR) / "shots";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

inline void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Hue in degrees [0, 360), saturation and value in [0, 1].
struct Hsv {
    float h = 0.0f, s = 0.0f, v = 0.0f;
};

inline Hsv ToHsv(Rgb c) {
    const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const float d = mx - mn;
    Hsv out;
    out.v = mx;
    out.s = mx > 0.0f ? d / mx : 0.0f;
    if (d <= 0.0f) return out;
    float h = 0.0f;
    if (mx == r)
        h = 60.0f * ((g - b) / d);
    else if (mx == g)
        h = 60.0f * ((b - r) / d + 2.0f);
    else
        h = 60.0f * ((r - g) / d + 4.0f);
    out.h = h < 0.0f ? h + 360.0f : h;
    return out;
}

// Hue between `from` and `to` degrees (wrapping when from > to), saturation
// and value within their ranges.
inline std::function<bool(Rgb)> HueBand(float from, float to, float minS, float maxS, float minV, float maxV = 1.0f) {
    return [=](Rgb c) {
        Hsv x = ToHsv(c);
        if (x.s < minS || x.s > maxS || x.v < minV || x.v > maxV) return false;
        return from <= to ? (x.h >= from && x.h <= to) : (x.h >= from || x.h <= to);
    };
}

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // window pixels, top-left origin, x1/y1 exclusive
};

// A grabbed frame: RGBA, top row first, coordinates from the window's top-left.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    double seconds = 0.0;  // since the program started

    bool empty() const { return width <= 0 || height <= 0; }
    Rgb At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    Box Clip(Box b) const {
        return {std::clamp(b.x0, 0, width), std::clamp(b.y0, 0, height), std::clamp(b.x1, 0, width),
                std::clamp(b.y1, 0, height)};
    }
    // Share of the pixels in `b` that `match` accepts (0 for an empty box).
    double Share(Box b, const std::function<bool(Rgb)>& match) const {
        b = Clip(b);
        long hit = 0, all = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x, ++all)
                if (match(At(x, y))) ++hit;
        return all ? static_cast<double>(hit) / all : 0.0;
    }
    long Count(Box b, const std::function<bool(Rgb)>& match) const {
        b = Clip(b);
        long hit = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x)
                if (match(At(x, y))) ++hit;
        return hit;
    }
    // Centre of the matching pixels in `b`; false when there are fewer than `minPixels`.
    bool Centroid(Box b, const std::function<bool(Rgb)>& match, long minPixels, double& cx, double& cy) const {
        b = Clip(b);
        double sx = 0.0, sy = 0.0;
        long n = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x)
                if (match(At(x, y))) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        if (n < minPixels) return false;
        cx = sx / n;
        cy = sy / n;
        return true;
    }
    struct Blob {
        long pixels = 0;
        Box bounds;
        double cx = 0.0, cy = 0.0;
    };
    // The 8-connected patches of matching pixels in `b`, largest first, looking
    // at every `step`-th pixel each way (pixel counts are scaled back up).
    std::vector<Blob> Blobs(Box b, const std::function<bool(Rgb)>& match, int step = 1) const {
        b = Clip(b);
        step = std::max(step, 1);
        const int w = (b.x1 - b.x0) / step, h = (b.y1 - b.y0) / step;
        std::vector<Blob> out;
        if (w <= 0 || h <= 0) return out;
        std::vector<int8_t> state(static_cast<size_t>(w) * h, 0);  // 1 matches, 2 taken or not matching
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                state[static_cast<size_t>(y) * w + x] = match(At(b.x0 + x * step, b.y0 + y * step)) ? 1 : 2;
        std::vector<int> stack;
        for (int start = 0; start < w * h; ++start) {
            if (state[start] != 1) continue;
            Blob blob;
            int x0 = w, y0 = h, x1 = 0, y1 = 0;
            double sx = 0.0, sy = 0.0;
            long n = 0;
            state[start] = 2;
            stack.assign(1, start);
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                const int x = i % w, y = i / w;
                ++n;
                sx += x;
                sy += y;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const int j = ny * w + nx;
                        if (state[j] == 1) {
                            state[j] = 2;
                            stack.push_back(j);
                        }
                    }
            }
            blob.pixels = n * step * step;
            blob.cx = b.x0 + sx / n * step;
            blob.cy = b.y0 + sy / n * step;
            blob.bounds = {b.x0 + x0 * step, b.y0 + y0 * step, b.x0 + x1 * step, b.y0 + y1 * step};
            out.push_back(blob);
        }
        std::sort(out.begin(), out.end(), [](const Blob& a, const Blob& c) { return a.pixels > c.pixels; });
        return out;
    }

    // Draws the edge of `b` (for pictures that show what a test looked at).
    void Outline(Box b, Rgb c) {
        b = Clip(b);
        auto put = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= width || y >= height) return;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.b);
        };
        for (int x = b.x0; x < b.x1; ++x) put(x, b.y0), put(x, b.y1 - 1);
        for (int y = b.y0; y < b.y1; ++y) put(b.x0, y), put(b.x1 - 1, y);
    }
    // Mean colour over `b`.
    Rgb Mean(Box b) const {
        b = Clip(b);
        long r = 0, g = 0, bl = 0, n = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x, ++n) {
                Rgb c = At(x, y);
                r += c.r;
                g += c.g;
                bl += c.b;
            }
        if (!n) return {};
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(bl / n)};
    }
    bool Save(const fs::path& path) const {
        std::string error;
        const bool ok = engine::WritePng(path.string(), width, height, rgba, error);
        if (!ok) ADD_FAILURE() << error;
        return ok;
    }
};

// Share of pixels in `b` whose colour moved by more than `tolerance` (summed
// channels) between two frames of the same size.
inline double ChangedShare(const Shot& a, const Shot& b, Box box, int tolerance) {
    if (a.width != b.width || a.height != b.height) return 1.0;
    box = a.Clip(box);
    long changed = 0, all = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x, ++all) {
            Rgb p = a.At(x, y), q = b.At(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > tolerance) ++changed;
        }
    return all ? static_cast<double>(changed) / all : 0.0;
}

class GameWindowSession {
public:
    // `name` names the run's files under shots/ (stderr, X server log) and its data directory.
    explicit GameWindowSession(std::string name) : name_(std::move(name)) {}
    // A session on a data directory of the caller's (XDG_DATA_HOME), kept after it: the
    // same player coming back.
    GameWindowSession(std::string name, fs::path dataHome)
        : name_(std::move(name)), data_(std::move(dataHome)), keepData_(true) {}
    ~GameWindowSession() { Stop(); }
    GameWindowSession(const GameWindowSession&) = delete;
    GameWindowSession& operator=(const GameWindowSession&) = delete;

    // Starts the X server and the game; false with `error` when either fails.
    bool Start(std::string& error) {
        const fs::path program = fs::path(LAUNDRY_BINARY_DIR) / "laundry-shop";
        if (access(program.c_str(), X_OK) != 0) {
            error = "build laundry-shop first: " + program.string();
            return false;
        }
        if (!StartServer(error)) return false;
        std::error_code ec;
        if (!keepData_) {
            data_ = fs::temp_directory_path() / ("laundry_shots_" + std::to_string(getpid()) + "_" + name_);
            fs::remove_all(data_, ec);
        }
        fs::create_directories(data_, ec);
        errPath_ = ShotsDir() / (name_ + ".err");
        started_ = Clock::now();
        game_ = fork();
        if (game_ == 0) {
            setenv("DISPLAY", display_.c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            setenv("XDG_DATA_HOME", data_.c_str(), 1);
            // The leak check at exit stops every thread, and Mesa's rasteriser threads
            // can crash it under load; the headless tests check the game's own memory.
            NoLeakCheckAtExit();
            if (!freopen(errPath_.c_str(), "w", stderr)) _exit(127);
            if (!freopen("/dev/null", "w", stdout)) _exit(127);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (game_ < 0) {
            error = "cannot start laundry-shop";
            return false;
        }
        return true;
    }

    // Waits for the game's window to be shown; false when it is not within `seconds`.
    bool FindWindow(double seconds, std::string& error) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            if (Exited()) {
                error = "laundry-shop ended before showing its window: " + ReadText(errPath_);
                return false;
            }
            std::string out = Xdotool("search --onlyvisible --name '^Laundry Shop$'", true);
            unsigned long id = std::strtoul(out.c_str(), nullptr, 10);
            if (id != 0) {
                window_ = static_cast<Window>(id);
                if (Geometry()) return true;
            }
            SleepMs(20);
        }
        error = "no \"Laundry Shop\" window within " + std::to_string(seconds) + " s: " + ReadText(errPath_);
        return false;
    }

    // The window's current picture; empty when it cannot be read.
    Shot Grab() {
        Shot shot;
        if (!x_ || !window_ || !Geometry()) return shot;
        XImage* image = XGetImage(x_, window_, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                                  AllPlanes, ZPixmap);
        if (!image) return shot;
        shot.width = width_;
        shot.height = height_;
        shot.seconds = std::chrono::duration<double>(Clock::now() - started_).count();
        shot.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
        const bool packed = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                            image->green_mask == 0x00ff00 && image->blue_mask == 0x0000ff;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                unsigned long p = 0;
                if (packed)
                    p = reinterpret_cast<const uint32_t*>(image->data + static_cast<size_t>(y) * image->bytes_per_line)[x];
                else
                    p = XGetPixel(image, x, y);
                uint8_t* o = &shot.rgba[(static_cast<size_t>(y) * width_ + x) * 4];
                o[0] = static_cast<uint8_t>(Channel(p, image->red_mask));
                o[1] = static_cast<uint8_t>(Channel(p, image->green_mask));
                o[2] = static_cast<uint8_t>(Channel(p, image->blue_mask));
                o[3] = 255;
            }
        }
        XDestroyImage(image);
        return shot;
    }

    // Pointer input at window pixels, through xdotool on the session's server.
    void MoveTo(int x, int y) {
        if (moved_ && x == px_ && y == py_) return;  // --sync would wait for a move that never comes
        moved_ = true;
        Xdotool("mousemove --sync " + std::to_string(originX_ + x) + " " + std::to_string(originY_ + y), false);
        px_ = x;
        py_ = y;
    }
    void Press() { Xdotool("mousedown 1", false); }
    void Release() { Xdotool("mouseup 1", false); }
    void Click(int x, int y) {
        MoveTo(x, y);
        SleepMs(80);
        Press();
        SleepMs(80);
        Release();
    }
    // Moves the (pressed) pointer to (x, y) in `steps` moves over about `ms` milliseconds.
    void DragTo(int x, int y, int steps, int ms) {
        const int fx = px_, fy = py_;
        for (int i = 1; i <= steps; ++i) {
            MoveTo(fx + (x - fx) * i / steps, fy + (y - fy) * i / steps);
            SleepMs(ms / std::max(steps, 1));
        }
    }

    // Grabs until `accept` takes a frame or `seconds` pass; every frame is handed to `accept`.
    bool GrabUntil(double seconds, const std::function<bool(const Shot&)>& accept, int pauseMs = 0) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            Shot s = Grab();
            if (!s.empty() && accept(s)) return true;
            if (Exited()) return false;
            if (pauseMs) SleepMs(pauseMs);
        }
        return false;
    }

    // Closes the game as a closed window does (SDL turns SIGTERM into its quit
    // event) and returns its exit status, or -1 when it hangs.
    int Close(double seconds = 20.0) {
        if (game_ <= 0) return exitCode_;
        kill(game_, SIGTERM);
        exitCode_ = WaitGame(seconds);
        return exitCode_;
    }

    bool Exited() {
        if (game_ <= 0) return true;
        int status = 0;
        if (waitpid(game_, &status, WNOHANG) == game_) {
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            game_ = -1;
            return true;
        }
        return false;
    }

    std::string Stderr() const { return ReadText(errPath_); }
    // The game's own log in its data directory.
    std::string DebugLog() const { return ReadText(data_ / "laundry-shop" / "Debug.log"); }
    int width() const { return width_; }
    int height() const { return height_; }
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }

private:
    static unsigned long Channel(unsigned long pixel, unsigned long mask) {
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1UL)) ++shift;
        unsigned long v = (pixel & mask) >> shift;
        unsigned long max = mask >> shift;
        return max == 255 ? v : v * 255 / max;
    }

    static int IgnoreXError(Display*, XErrorEvent*) { return 0; }

    bool StartServer(std::string& error) {
        int fds[2] = {-1, -1};
        if (pipe(fds) != 0) {
            error = "pipe failed";
            return false;
        }
        const fs::path log = ShotsDir() / (name_ + ".xvfb.log");
        server_ = fork();
        if (server_ == 0) {
            close(fds[0]);
            if (!freopen(log.c_str(), "w", stderr)) _exit(127);
            if (!freopen("/dev/null", "w", stdout)) _exit(127);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x2048x24", "+extension", "GLX",
                   "+render", "-noreset", "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (server_ < 0) {
            close(fds[0]);
            error = "cannot start Xvfb";
            return false;
        }
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            error = "Xvfb did not start: " + ReadText(log);
            return false;
        }
        display_ = ":" + number;
        XSetErrorHandler(&GameWindowSession::IgnoreXError);
        x_ = XOpenDisplay(display_.c_str());
        if (!x_) {
            error = "cannot open the private display " + display_;
            return false;
        }
        return true;
    }

    bool Geometry() {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(x_, window_, &a) || a.map_state != IsViewable || a.width <= 0) return false;
        Window child = 0;
        int ox = 0, oy = 0;
        XTranslateCoordinates(x_, window_, DefaultRootWindow(x_), 0, 0, &ox, &oy, &child);
        width_ = a.width;
        height_ = a.height;
        originX_ = ox;
        originY_ = oy;
        return true;
    }

    // Runs xdotool on the session's server; its output when `capture`.
    std::string Xdotool(const std::string& args, bool capture) {
        const std::string cmd = "DISPLAY=" + display_ + " xdotool " + args + " 2>/dev/null";
        if (!capture) {
            if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "xdotool failed: " << args;
            return {};
        }
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[256];
            while (fgets(buf, sizeof buf, p)) out += buf;
            pclose(p);
        }
        return out;
    }

    int WaitGame(double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            if (Exited()) return exitCode_;
            SleepMs(20);
        }
        kill(game_, SIGKILL);
        waitpid(game_, nullptr, 0);
        game_ = -1;
        return -1;
    }

    void Stop() {
        if (game_ > 0) Close();
        if (x_) {
            XCloseDisplay(x_);
            x_ = nullptr;
        }
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
            server_ = -1;
        }
        std::error_code ec;
        if (!data_.empty() && !keepData_) fs::remove_all(data_, ec);
    }

    std::string name_;
    std::string display_;
    fs::path data_;
    bool keepData_ = false;
    fs::path errPath_;
    Display* x_ = nullptr;
    Window window_ = 0;
    pid_t server_ = -1;
    pid_t game_ = -1;
    int exitCode_ = -1;
    int width_ = 0, height_ = 0;
    int originX_ = 0, originY_ = 0;
    int px_ = 0, py_ = 0;
    bool moved_ = false;
    Clock::time_point started_ = Clock::now();
};

}  // namespace shots

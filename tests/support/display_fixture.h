// A real window showing a test's World, for the game's drawing tests: opened
// at a fixed size, frames stepped through the world, screenshots read back
// as pixels. The tests skip (never fail) without a display.
#pragma once
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/display.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/render_test_window.h"
#include "platform/world.h"

// For the first line of a drawing test's body.
#define SKIP_WITHOUT_DISPLAY()        \
    if (!::render_test::HasDisplay()) \
    GTEST_SKIP() << "no DISPLAY: run the drawing tests under scripts/with_display.sh"

namespace draw_test {

// A captured picture: RGBA pixels, top row first.
struct Shot {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;

    // The pixel at screen point p (origin at the bottom-left, as the engine's screen points are).
    render_test::Rgb At(engine::Vector2 p) const {
        const int x = static_cast<int>(p.x), row = height - 1 - static_cast<int>(p.y);
        const size_t i = (static_cast<size_t>(row) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

// How many pixels of `shot` are close to the colour (r, g, b): each channel within 24.
inline int CountNear(const Shot& shot, int r, int g, int b) {
    int n = 0;
    const std::vector<uint8_t>& px = shot.rgba;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        n += std::abs(px[i] - r) < 24 && std::abs(px[i + 1] - g) < 24 && std::abs(px[i + 2] - b) < 24;
    return n;
}

// How many pixels of the box of half-size (halfWidth, halfHeight) around
// screen point `at` (origin bottom-left) are the green of cash notes.
inline int CashGreenAround(const Shot& shot, engine::Vector2 at, int halfWidth, int halfHeight) {
    int n = 0;
    for (int y = static_cast<int>(at.y) - halfHeight; y <= static_cast<int>(at.y) + halfHeight; ++y)
        for (int x = static_cast<int>(at.x) - halfWidth; x <= static_cast<int>(at.x) + halfWidth; ++x) {
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const render_test::Rgb c = shot.At({static_cast<float>(x), static_cast<float>(y)});
            n += c.g > c.r + 40 && c.g > c.b + 30;
        }
    return n;
}

// The PNG at `path`; empty when it cannot be read.
inline Shot LoadShot(const std::string& path) {
    Shot shot;
    int n = 0;
    if (stbi_uc* data = stbi_load(path.c_str(), &shot.width, &shot.height, &n, 4)) {
        shot.rgba.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 4);
        stbi_image_free(data);
    }
    return shot;
}

// The world drawn into a window of its own while alive: not headless, its
// render system attached to the display (and detached again at the end).
class DrawWindow {
public:
    // The window at the default portrait size (or `width` x `height`), without
    // vsync, resizing or high-DPI scaling, its scene drawn with `multisamples`
    // samples (none by default, even where the game would); nullptr and a
    // one-line `error` when it cannot open.
    static std::unique_ptr<DrawWindow> Open(engine::World& world, std::string& error, int multisamples = 0,
                                            int width = 0, int height = 0) {
        engine::WindowSettings ws;
        if (width > 0 && height > 0) {
            ws.width = width;
            ws.height = height;
        }
        ws.multisamples = multisamples;
        ws.multisampleInSoftware = true;
        ws.vsync = false;
        ws.resizable = false;
        ws.highDpi = false;
        std::unique_ptr<engine::Display> display = engine::Display::Open(ws, error);
        if (!display) return nullptr;
        return std::unique_ptr<DrawWindow>(new DrawWindow(world, std::move(display)));
    }
    ~DrawWindow() { world_.GetSystem<engine::RenderSystem>().Attach(nullptr); }
    DrawWindow(const DrawWindow&) = delete;
    DrawWindow& operator=(const DrawWindow&) = delete;

    engine::Display& display() { return *display_; }
    float width() const { return static_cast<float>(display_->width()); }
    float height() const { return static_cast<float>(display_->height()); }

    // One frame of `dt`: events, the world stepped and drawn, and a
    // screenshot of it into `capturePath` when one is given.
    void Frame(const std::string& capturePath = {}, float dt = 1.0f / 60.0f) {
        display_->PollEvents();
        display_->BeginFrame(dt);
        if (!capturePath.empty()) engine::ScreenCapture::CaptureScreenshot(capturePath);
        world_.Step(dt);
        display_->EndFrame();
    }

    // Draws `frames` frames and captures the last into <build>/<name>.png (left
    // there to look at); the picture read back, empty if none was written.
    Shot Capture(const std::string& name, int frames = 3, float dt = 1.0f / 60.0f) {
        const std::string path = std::string(LAUNDRY_BINARY_DIR) + "/" + name + ".png";
        std::remove(path.c_str());
        for (int frame = 0; frame < frames; ++frame) Frame(frame == frames - 1 ? path : std::string(), dt);
        return LoadShot(path);
    }

private:
    DrawWindow(engine::World& world, std::unique_ptr<engine::Display> display)
        : world_(world), display_(std::move(display)) {
        world_.SetHeadless(false);  // headless worlds draw nothing
        world_.GetSystem<engine::RenderSystem>().Attach(display_.get());
    }

    engine::World& world_;
    std::unique_ptr<engine::Display> display_;
};

}  // namespace draw_test

// A real window with the renderer and the UI renderer, for the drawing tests.
// Skips (never fails) when there is no display to open it on.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gui.h"
#include "platform/render/gui_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace render_test {

inline bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY: run the drawing tests under scripts/with_display.sh";
        engine::WindowSettings settings;
        settings.vsync = false;
        settings.resizable = false;
        std::string error;
        window_ = engine::Window::Open(settings, error);
        ASSERT_TRUE(window_) << error;
        ASSERT_TRUE(renderer_.Init(error)) << error;
        ASSERT_TRUE(engine::Gui::Init());
        ASSERT_TRUE(gui_.Init(error)) << error;
        width_ = window_->drawableWidth();
        height_ = window_->drawableHeight();
        window_->PollEvents();
    }
    void TearDown() override {
        gui_.Shutdown();
        renderer_.Shutdown();
        engine::Gui::Shutdown();
        window_.reset();
    }

    // Pixel of an RGBA image (top row first) at screen point (x, y) given
    // with the origin at the bottom-left, as the engine's screen points are.
    Rgb At(const std::vector<uint8_t>& rgba, int x, int screenY) const {
        int row = height_ - 1 - screenY;
        size_t i = (static_cast<size_t>(row) * width_ + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }

    std::unique_ptr<engine::Window> window_;
    engine::Renderer renderer_;
    engine::GuiRenderer gui_;
    int width_ = 0, height_ = 0;
};

inline bool Reddish(Rgb c) { return c.r > 140 && c.g < 90 && c.b < 90; }
inline bool Bluish(Rgb c) { return c.b > 140 && c.r < 100 && c.g < 150; }
inline bool Greenish(Rgb c) { return c.g > 140 && c.r < 110 && c.b < 130; }

}  // namespace render_test

// What the real game's screens look like from outside, for the tests and
// benchmarks that drive its window: the loading screen, the prepare panel
// and its START button, boxes in canvas units, and starting play.
#pragma once
#include <cstdlib>
#include <string>

#include "game_window_session.h"

namespace shots {

inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A box given in GameUI canvas units (1080x1920, origin bottom-left) on a
// window that follows the canvas's width.
inline Box CanvasBox(const Shot& s, float x0, float y0, float x1, float y1) {
    const float k = s.width / 1080.0f;
    return {static_cast<int>(x0 * k), static_cast<int>(s.height - y1 * k), static_cast<int>(x1 * k),
            static_cast<int>(s.height - y0 * k)};
}

// The loading screen's soft blue backdrop (0.84, 0.93, 0.96).
inline const Rgb kLoadingBlue{214, 237, 245};

inline bool LoadingBackdrop(Rgb c) { return Near(c, kLoadingBlue, 14); }

// The loading screen: the backdrop in all four corners, and the bar near
// the bottom (white track, blue fill) standing out from it.
inline bool ShowsLoadingScreen(const Shot& s) {
    const int w = s.width, h = s.height;
    for (Box corner : {Box{4, 4, 40, 40}, Box{w - 40, 4, w - 4, 40}, Box{4, h - 40, 40, h - 4},
                       Box{w - 40, h - 40, w - 4, h - 4}})
        if (s.Share(corner, LoadingBackdrop) < 0.95) return false;
    // LoadBar: 800x48 canvas units centred at 11% of the height.
    const int barY = static_cast<int>(h * 0.89);
    const Box bar{w / 2 - 180, barY - 4, w / 2 + 180, barY + 4};
    return s.Share(bar, LoadingBackdrop) < 0.1;
}

// The start button's green (0.36, 0.78, 0.55), left of its label.
inline bool StartGreen(Rgb c) { return Near(c, {92, 199, 140}, 30) && c.g > c.r + 60; }

inline Box StartButtonSample(const Shot& s) { return CanvasBox(s, 240, 430, 330, 560); }

// The prepare panel: the start button's green in its place and the title
// card's cream at the top, with the level (not the loading backdrop) around.
inline bool ShowsPreparePanel(const Shot& s) {
    if (s.Share(StartButtonSample(s), StartGreen) < 0.8) return false;
    const Box card = CanvasBox(s, 100, 1480, 180, 1680);
    if (s.Share(card, [](Rgb c) { return Near(c, {255, 249, 240}, 14); }) < 0.8) return false;
    const Box side = CanvasBox(s, 20, 250, 80, 600);  // floor below the level's first machine
    return s.Share(side, LoadingBackdrop) < 0.2;
}

// The player's teal body (#4fb3a9) in light and shade.
inline bool PlayerTeal(Rgb c) { return HueBand(162, 186, 0.35f, 1.0f, 0.25f)(c); }

inline std::string ShotPath(const std::string& file) { return (shots::ShotsDir() / file).string(); }

// The start button's centre in window pixels (canvas: 660x190 from 400 up, centred).
inline void StartButtonCentre(const Shot& s, int& x, int& y) {
    const Box b = CanvasBox(s, 210, 400, 870, 590);
    x = (b.x0 + b.x1) / 2;
    y = (b.y0 + b.y1) / 2;
}

// Waits for the prepare panel, clicks START and waits until the panel is
// gone; the first frame without it, or an empty one.
inline Shot StartPlaying(GameWindowSession& game) {
    Shot prepare;
    if (!game.GrabUntil(60.0, [&](const Shot& s) {
            if (!ShowsPreparePanel(s)) return false;
            prepare = s;
            return true;
        }))
        return {};
    int x = 0, y = 0;
    StartButtonCentre(prepare, x, y);
    game.Click(x, y);
    Shot playing;
    game.GrabUntil(10.0, [&](const Shot& s) {
        if (s.Share(StartButtonSample(s), StartGreen) > 0.05) return false;
        playing = s;
        return true;
    });
    return playing;
}

// A window test with a data home of its own, kept for the sessions of one
// test (a player coming back) and removed after it.
class WindowHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY: run the screenshot tests under scripts/with_display.sh";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        home = fs::temp_directory_path() / (std::string("laundry_") + info->test_suite_name() + "_" + std::to_string(getpid()));
        fs::remove_all(home);
        fs::create_directories(home / "laundry-shop");
    }
    void TearDown() override {
        std::error_code ec;
        if (!home.empty()) fs::remove_all(home, ec);
    }
    // The game on `session`, `settleMs` after START took the panel away; that frame.
    Shot OpenAndPlay(GameWindowSession& session, int settleMs) {
        std::string error;
        EXPECT_TRUE(session.Start(error)) << error;
        EXPECT_TRUE(session.FindWindow(30.0, error)) << error;
        if (StartPlaying(session).empty()) {
            ADD_FAILURE() << "no play after START: " << session.Stderr();
            return {};
        }
        SleepMs(settleMs);
        return session.Grab();
    }
    fs::path home;
};

}  // namespace shots

// Screenshots of the real laundry-shop program, taken from outside it: the
// loading screen then the prepare panel at start-up, a drag that walks the
// player with the joystick picture under the finger, and the shop at work.
// The pictures are written to <build>/shots/ for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "build_settings.h"
#include "game_window_session.h"
#include "game_screens.h"

namespace {

using shots::Box;
using shots::GameWindowSession;
using shots::Rgb;
using shots::Shot;
using namespace shots;  // the screens of game_screens.h

std::string Str(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The last `lines` lines of `text`.
std::string Tail(const std::string& text, int lines) {
    size_t at = text.size();
    for (int n = 0; n <= lines && at != std::string::npos && at > 0; ++n) at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

class RenderGameShots : public ::testing::Test {
protected:
    void SetUp() override {
        if (!shots::HasDisplay()) GTEST_SKIP() << "no DISPLAY: run the screenshot tests under scripts/with_display.sh";
    }
    // Starts the game and waits for its window.
    void Open(GameWindowSession& game) {
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        ASSERT_TRUE(game.FindWindow(30.0, error)) << error;
    }
};

}  // namespace

TEST_F(RenderGameShots, LoadingBarThenPreparePanel) {
    GameWindowSession game("loading_then_prepare");
    ASSERT_NO_FATAL_FAILURE(Open(game));
    Shot loading, prepare, last;
    int frames = 0;
    const bool reached = game.GrabUntil(60.0, [&](const Shot& s) {
        ++frames;
        last = s;
        if (loading.empty()) {
            if (ShowsLoadingScreen(s)) loading = s;
            return false;
        }
        if (ShowsPreparePanel(s)) {
            prepare = s;
            return true;
        }
        return false;
    });
    if (!loading.empty()) loading.Save(ShotPath("startup_1_loading.png"));
    if (!prepare.empty()) prepare.Save(ShotPath("startup_2_prepare.png"));
    if (!reached && !last.empty()) last.Save(ShotPath("startup_last_grab.png"));
    ASSERT_FALSE(loading.empty()) << "no frame of " << frames << " showed the loading screen; the last is in shots/";
    ASSERT_TRUE(reached) << "no prepare panel after the loading screen within a minute; the last frame is in shots/";
    EXPECT_LT(loading.seconds, prepare.seconds);

    // The loading frame: the game's name in dark blue over the bubble, a bar with a white track.
    const Box title{loading.width / 10, static_cast<int>(loading.height * 0.33), loading.width * 9 / 10,
                    static_cast<int>(loading.height * 0.43)};
    EXPECT_GT(loading.Count(title, [](Rgb c) { return c.b > c.r + 40 && c.r < 110; }), 200)
        << "\"Laundry Shop\" is written on the loading screen";
    const int barY = static_cast<int>(loading.height * 0.89);
    const Rgb track = loading.Mean({loading.width / 2 + 120, barY - 3, loading.width / 2 + 170, barY + 3});
    EXPECT_GT(std::min({track.r, track.g, track.b}), 235) << "the bar's empty track is white: " << Str(track);

    // The prepare frame: the level shows around the panel and the loading screen is gone.
    for (Box corner : {Box{4, prepare.height - 40, 40, prepare.height - 4}})
        EXPECT_LT(prepare.Share(corner, LoadingBackdrop), 0.05) << "the loading backdrop is gone";
    const Box play = CanvasBox(prepare, 100, 700, 980, 1250);
    EXPECT_LT(prepare.Share(play, StartGreen), 0.01) << "between card and button lies the level, not a panel";

    EXPECT_EQ(game.Close(), 0) << game.Stderr();
    EXPECT_EQ(game.Stderr().find("[Error]"), std::string::npos) << game.Stderr();
}

namespace {

// Washing machine doors and glass: the darkest things on the floor.
bool DoorDark(Rgb c) { return std::max({c.r, c.g, c.b}) < 75; }
// The joystick's knob: white at 70% over the floor.
bool KnobWhite(Rgb c) { return std::min({c.r, c.g, c.b}) > 228; }

struct Spot {
    bool found = false;
    double x = 0.0, y = 0.0;
};

Spot Find(const Shot& s, Box b, const std::function<bool(Rgb)>& match, long minPixels) {
    Spot p;
    p.found = s.Centroid(b, match, minPixels, p.x, p.y);
    return p;
}

}  // namespace

TEST_F(RenderGameShots, DragMovesThePlayerWithTheJoystickUnderTheFinger) {
    GameWindowSession game("player_drag");
    ASSERT_NO_FATAL_FAILURE(Open(game));
    const Shot playing = StartPlaying(game);
    ASSERT_FALSE(playing.empty()) << "START did not close the prepare panel";
    shots::SleepMs(700);  // the camera settles on the player
    const Shot before = game.Grab();
    before.Save(ShotPath("player_1_before.png"));

    const int w = before.width, h = before.height;
    // Low and right of the locked zone below the player, where the finger
    // and the press stay on bare floor all through the walk.
    const int pressX = w * 3 / 4, pressY = h * 13 / 16;
    const int fingerY = pressY - 100;                // the stick's full radius up the screen
    game.MoveTo(pressX, pressY);
    shots::SleepMs(50);
    game.Press();
    shots::SleepMs(50);
    game.DragTo(pressX, fingerY, 5, 60);
    shots::SleepMs(700);
    const Shot during = game.Grab();
    during.Save(ShotPath("player_2_during_drag.png"));
    game.Release();  // before the walk reaches the HR desk's pad, whose panel would cover the press point
    shots::SleepMs(900);
    const Shot after = game.Grab();
    after.Save(ShotPath("player_3_after_release.png"));
    ASSERT_FALSE(during.empty());
    ASSERT_FALSE(after.empty());

    // The player is on screen in all three, and the level moved under it:
    // the washing machine's door (the level starts with one, left of the
    // player) sits lower relative to the player.
    const Box scene{0, h / 8, w, h};
    const Box leftStrip{0, h / 8, w / 3, h};
    // (From 33 units away things cover about half the pixels they did from 24.)
    const Spot p0 = Find(before, scene, PlayerTeal, 150), p1 = Find(during, scene, PlayerTeal, 150),
               p2 = Find(after, scene, PlayerTeal, 150);
    const Spot l0 = Find(before, leftStrip, DoorDark, 80), l2 = Find(after, leftStrip, DoorDark, 80);
    ASSERT_TRUE(p0.found && p1.found && p2.found) << "the player's teal body is on screen";
    ASSERT_TRUE(l0.found && l2.found) << "the machine's dark door is on screen";
    std::cout << "player y before " << p0.y << ", during " << p1.y << ", after " << p2.y << "; door y before "
              << l0.y << ", after " << l2.y << "\n";
    EXPECT_GT((l2.y - p2.y) - (l0.y - p0.y), 70.0) << "walking up the screen leaves the machine behind";
    // The machine lies off to the side and comes nearer the camera as the player walks on, so
    // perspective widens its offset a little; a drag off the vertical would move it much more.
    EXPECT_NEAR(l2.x - p2.x, l0.x - p0.x, 12.0 + 0.12 * std::abs(l0.x - p0.x)) << "straight up: no sideways drift";
    // The view keeps to the shop's walls, so it is the player that moves up the screen, not the level down.
    EXPECT_LT(p2.y, p0.y - 70.0) << "the player walked up the screen";

    // The joystick: its knob under the finger while held, gone after release.
    const Box knob{pressX - 8, fingerY - 8, pressX + 8, fingerY + 8};
    EXPECT_LT(before.Share(knob, KnobWhite), 0.2) << Str(before.Mean(knob));
    EXPECT_GT(during.Share(knob, KnobWhite), 0.8) << Str(during.Mean(knob));
    // A walk that reached the HR desk's pad (a slow frame can carry it there) opens the staff
    // panel over the bottom of the screen and the press point: the knob is gone either way.
    const bool staffPanelUp = after.Share({w / 8, h * 3 / 4, w * 7 / 8, h * 15 / 16}, KnobWhite) > 0.3;
    if (!staffPanelUp) EXPECT_LT(after.Share(knob, KnobWhite), 0.2) << Str(after.Mean(knob));
    // Its base round the press point: a grey disc inside its lighter rim,
    // standing out from the floor just outside.
    for (int side : {-1, 1}) {
        const Rgb inside = during.Mean({pressX + side * 38 - 4, pressY - 4, pressX + side * 38 + 4, pressY + 4});
        const Rgb outside = during.Mean({pressX + side * 76 - 4, pressY - 4, pressX + side * 76 + 4, pressY + 4});
        EXPECT_GT(outside.r - inside.r, 12) << "inside " << Str(inside) << ", outside " << Str(outside);
        EXPECT_GT(inside.b - inside.r, outside.b - outside.r) << "the ring's blue-grey tint";
    }
    // After release, against the floor just outside in the same picture (the level has moved on, and
    // a zone's frame may have come under one of the two outer spots).
    auto spot = [&](int dx) { return after.Mean({pressX + dx - 4, pressY - 4, pressX + dx + 4, pressY + 4}); };
    const Rgb floorLeft = spot(-76), floorRight = spot(76);
    for (int side : {-1, 1}) {
        const Rgb gone = spot(side * 38);
        EXPECT_TRUE(std::abs(gone.r - floorLeft.r) < 10 || std::abs(gone.r - floorRight.r) < 10)
            << "no base after release: " << Str(gone) << " beside " << Str(floorLeft) << " and " << Str(floorRight);
    }

    EXPECT_EQ(game.Close(), 0) << game.Stderr();
    EXPECT_EQ(game.Stderr().find("[Error]"), std::string::npos) << game.Stderr();
}

namespace {

// ---- Where the player stands, read off the screen.
//
// The level's camera (CameraFollow) looks along +z from 35 units behind the
// point it frames (1 above the floor), 52 degrees down, with 45 degrees of
// vertical view; it keeps to the shop's walls, so the player is seldom in
// the middle. Its height over the floor never changes, so a pixel and the
// height of what it shows give that point relative to the camera; two such
// points (a fixed landmark, the player's feet) give the player's place
// without knowing where the easing camera is just now.

constexpr double kPi = 3.14159265358979323846;
constexpr double kPitch = 52.0 * kPi / 180.0;
constexpr double kDistance = 35.0;
constexpr double kFocusHeight = 1.0;
const double kTanHalfFov = std::tan(22.5 * kPi / 180.0);
const double kCameraHeight = kFocusHeight + kDistance * std::sin(kPitch);

struct Vec2 {
    double x = 0.0, z = 0.0;
};
Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.z + b.z}; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.z - b.z}; }
Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.z * k}; }
double Length(Vec2 a) { return std::hypot(a.x, a.z); }

struct View {
    double width = 540.0, height = 960.0;
    // The player's feet on the floor relative to the camera's place over it, as last seen.
    Vec2 feetFromCamera{0.0, kDistance * std::cos(kPitch)};

    // (x, z) relative to the camera of the point `y` above the floor seen at pixel (u, v).
    Vec2 OnPlane(double u, double v, double y) const {
        const double dx = (2.0 * u / width - 1.0) * kTanHalfFov * (width / height);
        const double dy = (1.0 - 2.0 * v / height) * kTanHalfFov;
        const double down = dy * std::cos(kPitch) - std::sin(kPitch);  // the ray's world y per unit
        const double ahead = dy * std::sin(kPitch) + std::cos(kPitch);
        const double t = (y - kCameraHeight) / down;
        return {t * dx, t * ahead};
    }
    // Pixel of a point given relative to the player's feet, the camera where it last was.
    void Project(double x, double y, double z, double& u, double& v) const {
        x += feetFromCamera.x;
        const double ry = y - kCameraHeight, rz = z + feetFromCamera.z;
        const double cy = ry * std::cos(kPitch) + rz * std::sin(kPitch);
        const double cz = -ry * std::sin(kPitch) + rz * std::cos(kPitch);
        u = width / 2.0 * (1.0 + x / (cz * kTanHalfFov * (width / height)));
        v = height / 2.0 * (1.0 - cy / (cz * kTanHalfFov));
    }
    // Screen box of a world box (centre c, half sizes) seen from a player at `feet`.
    Box ScreenBox(Vec2 feet, double cx, double cy, double cz, double hx, double hy, double hz) const {
        double u0 = 1e9, v0 = 1e9, u1 = -1e9, v1 = -1e9;
        for (int i = 0; i < 8; ++i) {
            double u = 0.0, v = 0.0;
            Project(cx - feet.x + ((i & 1) ? hx : -hx), cy + ((i & 2) ? hy : -hy), cz - feet.z + ((i & 4) ? hz : -hz),
                    u, v);
            u0 = std::min(u0, u), v0 = std::min(v0, v), u1 = std::max(u1, u), v1 = std::max(v1, v);
        }
        return {static_cast<int>(u0), static_cast<int>(v0), static_cast<int>(u1) + 1, static_cast<int>(v1) + 1};
    }
};

// Something fixed in the level, recognised by its colour: the centre of the
// patch it makes and that centre's height. A desk's front faces the camera;
// a washing machine's white top stays centred on the machine when the
// machine swings round, and both machines look alike (the nearer place to
// the estimate wins).
struct Landmark {
    const char* name = "";
    std::vector<Vec2> places;  // where on the floor (x, z)
    double y = 0.0;
    double halfWidth = 0.0;  // along x
    bool merge = false;      // one object, maybe cut in two by whoever stands before it
    std::function<bool(Rgb)> match;
};

std::vector<Landmark> ShopLandmarks() {
    return {
        {"drop-off desk", {{-3.5, -2.5}}, 0.5, 1.5, true, shots::HueBand(20, 36, 0.45f, 0.72f, 0.42f, 0.72f)},
        {"pick-up desk", {{3.5, -2.5}}, 0.5, 1.5, true, shots::HueBand(205, 222, 0.48f, 0.75f, 0.45f, 0.72f)},
        {"machine top", {{-4.6, -8.0}}, 1.8, 0.8, false,
         [](Rgb c) { return std::min({c.r, c.g, c.b}) >= 215 && c.b - c.r >= 8; }},
    };
}

// The player's feet on screen: under the teal body, wherever the framing puts it.
bool FindFeet(const Shot& s, double& u, double& v) {
    double px = 0.0, py = 0.0;
    if (!s.Centroid({0, 175, s.width, s.height}, PlayerTeal, 150, px, py)) return false;
    const Box area{static_cast<int>(px) - 60, static_cast<int>(py) - 90, static_cast<int>(px) + 60,
                   static_cast<int>(py) + 90};
    double cx = 0.0, cy = 0.0;
    if (!s.Centroid(area, PlayerTeal, 150, cx, cy)) return false;
    for (int y = area.y1 - 1; y > static_cast<int>(cy); --y) {
        if (s.Count({area.x0, y, area.x1, y + 1}, PlayerTeal) >= 4) {
            u = cx;
            v = y - 4;  // the capsule's last rows are its rounded foot
            return true;
        }
    }
    return false;
}

class Walker {
public:
    Walker(GameWindowSession& game, Vec2 start) : game_(game), at_(start), marks_(ShopLandmarks()) {
        view_.width = game.width();
        view_.height = game.height();
    }

    // Walks to `target` (straight there) until within `tolerance`; false on
    // timeout. Far away it steers at full speed; the last stretch goes in
    // short half-speed pushes from a standstill, each measured when the
    // camera has settled, since steering on pictures that are a few frames
    // old circles round the goal.
    bool To(Vec2 target, double tolerance = 0.4, double timeout = 20.0) {
        const int px = game_.width() / 2, py = game_.height() * 11 / 16;
        const auto deadline = shots::Clock::now() + std::chrono::duration<double>(timeout);
        auto last = shots::Clock::now();
        Vec2 velocity{};
        bool pressed = false;
        while (shots::Clock::now() < deadline && !game_.Exited()) {
            const Shot shot = game_.Grab();
            const auto now = shots::Clock::now();
            at_ = at_ + velocity * std::chrono::duration<double>(now - last).count();
            last = now;
            Locate(shot);
            const Vec2 d = target - at_;
            if (Length(d) < kNear) break;
            const Vec2 dir = d * (1.0 / Length(d));
            velocity = dir * kSpeed;
            const int fx = px + static_cast<int>(dir.x * 100.0), fy = py - static_cast<int>(dir.z * 100.0);
            if (!pressed) {
                Push(px, py);
                game_.DragTo(fx, fy, 3, 30);
                pressed = true;
            }
            game_.MoveTo(fx, fy);
        }
        if (pressed) game_.Release();
        bool arrived = false;
        for (int i = 0; i < 6 && shots::Clock::now() < deadline && !game_.Exited(); ++i) {
            shots::SleepMs(350);  // the player stops, the camera catches up
            Locate(game_.Grab());
            const Vec2 d = target - at_;
            if (Length(d) < tolerance) {
                arrived = true;
                break;
            }
            const Vec2 dir = d * (1.0 / Length(d));
            const double seconds = std::min(Length(d), 2.0) / (kSpeed * kNudgePixels / kFullSpeedPixels);
            Push(px, py);
            const auto start = shots::Clock::now();
            game_.MoveTo(px + static_cast<int>(dir.x * kNudgePixels), py - static_cast<int>(dir.z * kNudgePixels));
            std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds));
            game_.Release();
            at_ = at_ + dir * std::min(Length(d), 2.0);
        }
        log_ << "  to (" << target.x << ", " << target.z << "): " << (arrived ? "arrived" : "TIMED OUT") << " at ("
             << at_.x << ", " << at_.z << ")\n";
        return arrived;
    }

    Vec2 at() const { return at_; }
    const View& view() const { return view_; }
    std::string Log() const { return log_.str() + "  fixes from landmarks: " + std::to_string(fixes_) + "\n"; }

private:
    static constexpr double kSpeed = 4.5;  // units per second at full stick
    // The carrier's stick: nothing under 10 pixels, full speed from 20, in between in proportion.
    static constexpr double kFullSpeedPixels = 20.0;
    static constexpr double kNudgePixels = 12.0;
    static constexpr double kNear = 1.2;  // where steering gives way to pushes

    // Presses at the stick's centre and lets a frame take it before the
    // finger moves (the game reads the centre on the frame of the press).
    void Push(int x, int y) {
        game_.MoveTo(x, y);
        game_.Press();
        shots::SleepMs(60);
    }

    // Corrects the estimate from every landmark wholly in view (one cut by
    // the screen's edge or the panel would pull the centre off).
    void Locate(const Shot& s) {
        double fu = 0.0, fv = 0.0;
        if (s.empty() || !FindFeet(s, fu, fv)) return;
        const Vec2 feet = view_.OnPlane(fu, fv, 0.0);
        view_.feetFromCamera = feet;
        Vec2 sum{};
        int n = 0;
        const Box usable{0, kTopPanel, s.width, s.height};
        for (const Landmark& m : marks_) {
            std::vector<Shot::Blob> patches;
            for (const Shot::Blob& blob : s.Blobs(usable, m.match, 2)) {
                if (blob.pixels < 80) break;
                if (patches.empty() || !m.merge) {
                    patches.push_back(blob);
                    continue;
                }
                Shot::Blob& all = patches.front();
                all.bounds = {std::min(all.bounds.x0, blob.bounds.x0), std::min(all.bounds.y0, blob.bounds.y0),
                              std::max(all.bounds.x1, blob.bounds.x1), std::max(all.bounds.y1, blob.bounds.y1)};
                all.cy = (all.cy * all.pixels + blob.cy * blob.pixels) / (all.pixels + blob.pixels);
                all.pixels += blob.pixels;
            }
            for (const Shot::Blob& patch : patches) {
                const Box& r = patch.bounds;
                if (patch.pixels < 400) continue;
                if (r.x0 <= 1 || r.x1 >= s.width - 1 || r.y0 <= kTopPanel + 1 || r.y1 >= s.height - 1) continue;
                // Whoever stands before it hides an upright strip: that moves the
                // patch's centre sideways but not up or down, nor its ends.
                const Vec2 seen = view_.OnPlane((r.x0 + r.x1) / 2.0, patch.cy, m.y) - feet;  // from the feet
                const Vec2* best = nullptr;
                for (const Vec2& place : m.places)
                    if (!best || Length(place - seen - at_) < Length(*best - seen - at_)) best = &place;
                const Vec2 estimate = *best - seen;
                if (m.places.size() > 1 && Length(estimate - at_) > 2.0) continue;  // cannot tell which
                // Both ends in sight: as wide as the thing would be from here.
                const Box expected = view_.ScreenBox(estimate, best->x, m.y, best->z, m.halfWidth, 0.0, 0.0);
                const double ew = expected.x1 - expected.x0;
                if (std::abs((r.x1 - r.x0) - ew) > 0.25 * ew) continue;
                sum = sum + estimate;
                ++n;
            }
        }
        if (n) {
            at_ = sum * (1.0 / n);
            ++fixes_;
        }
    }

    static constexpr int kTopPanel = 175;  // the playing panel's buttons cover the screen above

    GameWindowSession& game_;
    View view_;
    Vec2 at_;
    std::vector<Landmark> marks_;
    int fixes_ = 0;
    std::ostringstream log_;
};

// Colours of what the running shop shows.
bool CustomerBody(Rgb c) {
    return shots::HueBand(325, 350, 0.17f, 0.4f, 0.55f)(c) ||  // pink
           shots::HueBand(110, 130, 0.14f, 0.32f, 0.5f)(c) ||  // green
           shots::HueBand(204, 216, 0.3f, 0.42f, 0.55f, 0.85f)(c);   // blue
}
// A dirty bundle's dark base (the input pad's icon has the bundle's lighter
// cloth colour, so that one would count an empty machine too).
bool DirtyBundle(Rgb c) { return Near(c, {95, 83, 71}, 14); }
// The machine's progress bar, shown while it washes.
bool WashingBar(Rgb c) { return shots::HueBand(120, 140, 0.5f, 1.0f, 0.75f)(c); }
bool CleanCloth(Rgb c) { return shots::HueBand(200, 212, 0.3f, 0.5f, 0.7f)(c); }
// The coin counter's dark digits.
bool CoinText(Rgb c) { return std::max({c.r, c.g, c.b}) < 110 && c.b > c.r; }

// Where the pick-up counter's cash lies: on its desk, or thrown before it, towards +x.
Box CashZone(const View& view, Vec2 at) { return view.ScreenBox(at, 3.5, 0.7, -4.2, 2.2, 0.7, 2.4); }

bool CashGreen(Rgb c) { return shots::HueBand(115, 140, 0.42f, 0.85f, 0.35f, 0.8f)(c); }

}  // namespace

TEST_F(RenderGameShots, ShopAtWorkWithCustomersClothesAndCash) {
    GameWindowSession game("shop_at_work");
    ASSERT_NO_FATAL_FAILURE(Open(game));
    ASSERT_FALSE(StartPlaying(game).empty()) << "START did not close the prepare panel";
    shots::SleepMs(700);  // the panel's last frames still take the pointer

    // Level_3010101 as it opens: the player starts at (0, -6), in front of
    // the one washing machine at (-4.6, -8) with its input pad 1.6 to its -x
    // side and its output pad 1.6 to its +x side. A machine that has washed a
    // bundle swings round by 90 degrees until it starts the next, and takes
    // its pads along: the output pad is then in front of it (about x, z - 1.5),
    // so the route waits at the output while the machine still washes, then
    // calls where the pad lies once it has swung. The drop-off desk stands at
    // (-3.5, -2) and the pick-up desk at (3.5, -2), each with its pad at
    // z = -3.35 on the player's side and its queue behind along +z. The
    // locked zone of the next machine lies at (0, -8): the route keeps off it.
    // The pick-up counter lays its cash on a pile at (3.5, -4.6), 2.4 wide,
    // so the player waits left of it, beyond the reach of its cash sensor.
    Walker walk(game, {0.0, -6.0});
    const auto stand = [&](double seconds) { shots::SleepMs(static_cast<int>(seconds * 1000)); };
    std::string missed;
    const auto leg = [&](const char* what, std::initializer_list<Vec2> points) {
        bool ok = true;
        for (Vec2 p : points) ok = walk.To(p) && ok;
        if (!ok) missed += std::string(" ") + what;
        const Shot s = game.Grab();
        if (!s.empty()) s.Save(ShotPath(std::string("shop_") + what + ".png"));
    };
    leg("1_drop_off", {{-3.5, -5.2}, {-3.5, -4.1}});
    stand(12.0);  // the first customers come in and put their bundles down
    leg("2_machine_in", {{-6.2, -6.5}, {-6.2, -8.2}});
    stand(3.0);  // loads the machine
    leg("3_machine_out", {{-6.2, -6.5}, {-3.0, -6.5}, {-3.0, -8.2}});
    stand(10.0);  // takes each bundle as it comes out
    leg("4_machine_out_swung", {{-3.0, -9.9}, {-4.6, -9.9}, {-4.6, -9.5}});
    stand(2.0);  // and whatever lies on the pad once the machine has swung round
    leg("5_pick_up", {{-2.8, -9.9}, {-2.6, -5.6}, {3.5, -5.2}, {3.5, -4.1}});
    stand(0.6);  // puts the washed bundles down, and goes before the customers pay
    leg("6_out_of_the_cash", {{0.4, -4.1}});
    // The customers take them and pay: watch for cash on its way or lying there.
    Shot cashShot;
    long cashSeen = 0;
    game.GrabUntil(5.0, [&](const Shot& s) {
        const long n = s.Count(CashZone(walk.view(), walk.at()), CashGreen);
        if (n > cashSeen) cashSeen = n, cashShot = s;
        return false;
    }, 100);
    if (!cashShot.empty()) cashShot.Save(ShotPath("shop_cash.png"));
    leg("7_drop_off_again", {{-3.5, -5.2}, {-3.5, -4.1}});
    stand(5.0);
    leg("8_machine_in_again", {{-6.2, -6.5}, {-6.2, -8.2}});
    stand(3.0);
    // (Wide of the locked zone's -x edge at -1.5: a touch of it pays the coins in.)
    leg("9_look_over_the_shop", {{-2.6, -5.6}, {0.4, -4.1}});
    stand(2.0);
    std::cout << walk.Log();
    if (!missed.empty()) std::cout << "legs not reached (blocked by customers or bundles?):" << missed << "\n";
    ASSERT_FALSE(game.Exited()) << "laundry-shop ended during the run:\n" << Tail(game.Stderr(), 40);
    const Shot shop = game.Grab();
    ASSERT_FALSE(shop.empty());
    shop.Save(ShotPath("shop_at_work.png"));

    // What must be there, where the level puts it as seen from where the player stands.
    const View& view = walk.view();
    const Vec2 at = walk.at();
    const Box queue = view.ScreenBox(at, 3.5, 1.0, 1.6, 0.9, 1.0, 2.2);  // behind the pick-up desk
    const Box machine = view.ScreenBox(at, -4.6, 1.0, -8.2, 2.6, 1.0, 2.0);  // the machine and both its pads
    const Box cashZone = CashZone(view, at);
    const long customers = shop.Count(queue, CustomerBody);
    const long washing = shop.Count(machine, WashingBar);
    const long dirty = shop.Count(machine, DirtyBundle), clean = shop.Count(machine, CleanCloth);
    const long cash = shop.Count(cashZone, CashGreen);
    Shot marked = shop;
    for (Box b : {queue, machine, cashZone}) marked.Outline(b, {255, 0, 255});
    marked.Save(ShotPath("shop_at_work_regions.png"));
    std::cout << "customer pixels in the pick-up queue " << customers << ", bundle pixels at the machine "
              << dirty << " dirty + " << clean << " clean, its progress bar " << washing
              << ", cash pixels before the pick-up counter " << cash << "\n";
    // (From 33 units away a customer covers a few hundred pixels, and the
    // guide's arrow over the counter may hide most of the first one.)
    EXPECT_GT(customers, 100) << "customers queue at the pick-up counter";
    EXPECT_TRUE(washing > 10 || dirty > 30 || clean > 50) << "the machine holds clothes";
    // Customers that have paid: the cash on the floor, or seen on its way, or
    // already taken (the coin counter has gone past one digit).
    const long coinDigits = shop.Count(CanvasBox(shop, 504, 1768, 740, 1864), CoinText);
    std::cout << "most cash pixels seen after the hand-over " << cashSeen << ", coin counter pixels past its first digit "
              << coinDigits << "\n";
    EXPECT_TRUE(cash > 20 || cashSeen > 20 || coinDigits > 20)
        << "no cash: customers did not pay for the washed bundles";
    EXPECT_EQ(game.Close(), 0) << game.Stderr();
    EXPECT_EQ(game.Stderr().find("[Error]"), std::string::npos) << game.Stderr();
}


namespace {

// The testers' controls, each sampled in a strip left of its label (canvas units).
struct TesterControl {
    const char* name;
    float centreX, centreY, halfWidth;
    Rgb colour;
};

// The playing panel's row of cheats (228x124 from 196 below the top).
const TesterControl kPlayingCheats[] = {
    {"addCoinBtn", 168, 1662, 114, {250, 204, 82}},
    {"reduceCoinBtn", 416, 1662, 114, {161, 143, 227}},
    {"winBtn", 664, 1662, 114, {92, 199, 140}},
    {"loseBtn", 912, 1662, 114, {242, 138, 122}},
};
// The debug button, bottom left, and the open panel (a card from 1730 down):
// its cheats (260x120) and the first button of its level list.
const TesterControl kDebugButton{"debugBtn", 136, 103, 100, {77, 77, 97}};
const TesterControl kDebugCheats[] = {
    {"debugWinBtn", 240, 1520, 130, {92, 199, 140}},
    {"debugLoseBtn", 540, 1520, 130, {242, 138, 122}},
    {"debugAddCoinBtn", 840, 1520, 130, {250, 204, 82}},
};
const TesterControl kFirstLevel{"levelItem", 540, 875, 420, {102, 163, 237}};
const TesterControl kFrameRateToggle{"fpsTog", 540, 1375, 420, {240, 234, 227}};
const TesterControl kLetterboxToggle{"letterboxTog", 540, 1245, 420, {240, 234, 227}};

Box SampleOf(const Shot& s, const TesterControl& c) {
    const float x = c.centreX - c.halfWidth;
    return CanvasBox(s, x + 16, c.centreY - 20, x + 40, c.centreY + 20);
}
bool Shows(const Shot& s, const TesterControl& c) {
    return s.Share(SampleOf(s, c), [&](Rgb p) { return Near(p, c.colour, 26); }) > 0.8;
}
Box CentreOf(const Shot& s, const TesterControl& c) {
    return CanvasBox(s, c.centreX - 1, c.centreY - 1, c.centreX + 1, c.centreY + 1);
}
void Click(GameWindowSession& game, const Shot& s, const TesterControl& c) {
    const Box b = CentreOf(s, c);
    game.Click((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
}

}  // namespace

// A tester build (dev, asan) shows the debug button in the prepare state, its
// panel when tapped, and the cheats on the playing panel; a release build,
// which players get, shows none of them. The pictures: shots/debug_panel_open.png
// (tester builds) and shots/playing_panel_<tester|release>.png.
TEST_F(RenderGameShots, TesterControlsShowOnlyInATesterBuild) {
    const bool tester = LAUNDRY_TESTER_BUILD != 0;
    GameWindowSession game(tester ? "tester_controls" : "release_controls");
    ASSERT_NO_FATAL_FAILURE(Open(game));
    Shot prepare;
    ASSERT_TRUE(game.GrabUntil(60.0, [&](const Shot& s) {
        if (!ShowsPreparePanel(s)) return false;
        prepare = s;
        return true;
    })) << "no prepare panel within a minute";
    EXPECT_EQ(Shows(prepare, kDebugButton), tester) << "the debug button: " << Str(prepare.Mean(SampleOf(prepare, kDebugButton)));

    if (tester) {
        Click(game, prepare, kDebugButton);
        Shot open;
        const bool opened = game.GrabUntil(10.0, [&](const Shot& s) {
            if (!Shows(s, kDebugCheats[0]) || !Shows(s, kFirstLevel)) return false;
            open = s;
            return true;
        });
        if (!open.empty()) open.Save(ShotPath("debug_panel_open.png"));
        ASSERT_TRUE(opened) << "the debug button did not open the panel";
        for (const TesterControl& c : kDebugCheats) EXPECT_TRUE(Shows(open, c)) << c.name;

        // The 4:5 letterbox: the level leaves the top and bottom bands (outside
        // the card and the buttons), and comes back with the second change.
        const int w = open.width, h = open.height;
        const Box topBand{4, h / 10, w / 20, h * 14 / 100}, bottomBand{w * 82 / 100, h * 92 / 100, w - 4, h - 10};
        Click(game, open, kLetterboxToggle);
        Shot boxed;
        const bool letterboxed = game.GrabUntil(10.0, [&](const Shot& s) {
            boxed = s;
            return shots::ChangedShare(open, s, topBand, 30) > 0.9 && shots::ChangedShare(open, s, bottomBand, 30) > 0.9;
        });
        if (!boxed.empty()) boxed.Save(ShotPath("debug_letterbox.png"));
        EXPECT_TRUE(letterboxed) << "the letterbox toggle changed neither band";
        Click(game, open, kLetterboxToggle);
        EXPECT_TRUE(game.GrabUntil(10.0, [&](const Shot& s) {
            return shots::ChangedShare(open, s, topBand, 30) < 0.05 && shots::ChangedShare(open, s, bottomBand, 30) < 0.05;
        })) << "the second change brings the full screen back";

        // The frame rate: a white chip at the bottom right that stays when the panel closes.
        Click(game, open, kFrameRateToggle);
        Click(game, open, kDebugButton);
        Shot closed;
        EXPECT_TRUE(game.GrabUntil(10.0, [&](const Shot& s) {
            closed = s;
            return !Shows(s, kDebugCheats[0]);
        })) << "a second tap closes the panel";
        const Box chip = CanvasBox(closed, 740, 66, 1030, 140);
        EXPECT_GT(closed.Share(chip, [](Rgb c) { return std::min({c.r, c.g, c.b}) > 225; }), 0.5)
            << "the frame-rate chip: " << Str(closed.Mean(chip));
        EXPECT_GT(closed.Count(chip, [](Rgb c) { return std::max({c.r, c.g, c.b}) < 140; }), 40) << "its figures";
        closed.Save(ShotPath("debug_frame_rate.png"));
    }

    const Shot playing = StartPlaying(game);
    ASSERT_FALSE(playing.empty()) << "START did not close the prepare panel";
    shots::SleepMs(500);  // the panel's buttons have settled
    const Shot shot = game.Grab();
    shot.Save(ShotPath(tester ? "playing_panel_tester.png" : "playing_panel_release.png"));
    for (const TesterControl& c : kPlayingCheats)
        EXPECT_EQ(Shows(shot, c), tester) << c.name << ": " << Str(shot.Mean(SampleOf(shot, c)));
    EXPECT_FALSE(Shows(shot, kDebugButton)) << "the debug menu is for the prepare state only";

    EXPECT_EQ(game.Close(), 0) << game.Stderr();
    EXPECT_EQ(game.Stderr().find("[Error]"), std::string::npos) << game.Stderr();
}

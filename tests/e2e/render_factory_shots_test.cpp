// The factory in the real window: as a player first finds it after the
// laundry, and fully grown (every zone and hire bought by the headless game
// in the window's data directory); on a tester build also the win panel of
// the last level. The pictures are written to <build>/shots/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "build_settings.h"
#include "game_screens.h"
#include "game_window_session.h"

namespace {

using namespace shots;

class RenderFactoryShots : public WindowHomeTest {
protected:
    // The headless game on the window's data directory: the laundry passed, the factory reached.
    void ReachTheFactory(const std::string& extra) {
        const std::string run = std::string(LAUNDRY_BINARY_DIR) + "/laundry-sim --seconds 12 --click startBtn@1 " +
                                "--click winBtn@2 --click nextBtn@3 --click startBtn@5 " + extra + " --data-dir " +
                                (home / "laundry-shop").string() + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(run.c_str()), 0);
    }
};

// The packing tables' wood (#b98a5e) and the parts stations' steel blue (#4f6f94), in light and shade.
bool TableWood(Rgb c) { return HueBand(20, 36, 0.3f, 0.6f, 0.35f, 0.8f)(c); }
bool PartsBlue(Rgb c) { return HueBand(205, 220, 0.3f, 0.6f, 0.25f, 0.65f)(c); }

TEST_F(RenderFactoryShots, TheFactoryAtItsStartAndFullyGrown) {
    Shot start, grown;
    ASSERT_NO_FATAL_FAILURE(ReachTheFactory(""));
    {
        GameWindowSession game("factory_start", home);
        start = OpenAndPlay(game, 2500);
        ASSERT_FALSE(start.empty());
        start.Save(ShotPath("factory_1_start.png"));
        ASSERT_EQ(game.Close(), 0) << game.Stderr();
    }
    fs::remove_all(home / "laundry-shop");
    fs::create_directories(home / "laundry-shop");
    ASSERT_NO_FATAL_FAILURE(ReachTheFactory("--grown"));
    {
        GameWindowSession game("factory_grown", home);
        grown = OpenAndPlay(game, 2500);
        ASSERT_FALSE(grown.empty());
        grown.Save(ShotPath("factory_2_grown.png"));
    }
    // Stations in sight below the money bar: blobs of their colour big enough to be one.
    const auto Stations = [](const Shot& s, bool (*colour)(Rgb)) {
        int n = 0;
        for (const Shot::Blob& b : s.Blobs(Box{0, s.height / 8, s.width, s.height}, colour)) n += b.pixels >= 400;
        return n;
    };
    const int tablesStart = Stations(start, TableWood), tablesGrown = Stations(grown, TableWood);
    const int partsStart = Stations(start, PartsBlue), partsGrown = Stations(grown, PartsBlue);
    std::cout << "tables " << tablesStart << " -> " << tablesGrown << ", parts stations " << partsStart << " -> "
              << partsGrown << "\n";
    EXPECT_EQ(tablesStart, 1) << "one packing table; see shots/factory_1_start.png";
    EXPECT_EQ(partsStart, 1) << "one parts station";
    EXPECT_GE(tablesGrown, 3) << "three tables (the director's desk is wood too); see shots/factory_2_grown.png";
    EXPECT_GE(partsGrown, 3) << "three parts stations (one may be cut in two)";
}

// The factory's prepare panel offers the way back to the laundry; the last
// level won (the tester's WIN on the prepare panel): the win panel says the
// shops are complete.
TEST_F(RenderFactoryShots, TheLastWinSaysTheShopsAreComplete) {
    if (LAUNDRY_TESTER_BUILD == 0) GTEST_SKIP() << "the WIN cheat is in tester builds only";
    ASSERT_NO_FATAL_FAILURE(ReachTheFactory(""));
    GameWindowSession game("factory_win", home);
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    ASSERT_TRUE(game.FindWindow(30.0, error)) << error;
    Shot prepare;
    ASSERT_TRUE(game.GrabUntil(60.0, [&](const Shot& s) {
        if (!ShowsPreparePanel(s)) return false;
        prepare = s;
        return true;
    }));
    prepare.Save(ShotPath("factory_0_prepare.png"));  // with the button back to the laundry
    // The level button's blue (0.38, 0.56, 0.86) above START: a second level is reached.
    EXPECT_GT(prepare.Share(CanvasBox(prepare, 300, 650, 360, 740), [](Rgb c) { return Near(c, {97, 143, 219}, 30); }), 0.6);
    const auto Tap = [&](int cx, int cy) {
        const Box b = CanvasBox(prepare, cx - 10, cy - 10, cx + 10, cy + 10);
        game.Click((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
    };
    // The debug panel's WIN button: its green at its place.
    const auto WinCheat = [](const Shot& s) {
        return s.Share(CanvasBox(s, 180, 1490, 300, 1550), [](Rgb c) { return Near(c, {92, 199, 140}, 40) || Near(c, {60, 140, 95}, 30); }) > 0.6;
    };
    Tap(136, 103);  // the debug button
    ASSERT_TRUE(game.GrabUntil(10.0, WinCheat)) << "no debug panel";
    SleepMs(300);
    Tap(240, 1520);
    Shot win;
    const bool shown = game.GrabUntil(10.0, [&](const Shot& s) {
        if (ShowsPreparePanel(s) || WinCheat(s)) return false;
        // The win card's cream across the middle of the screen.
        if (s.Share(CanvasBox(s, 200, 900, 880, 1100), [](Rgb c) { return Near(c, {255, 249, 240}, 20); }) < 0.5)
            return false;
        win = s;
        return true;
    });
    if (!win.empty()) win.Save(ShotPath("factory_3_last_win.png"));
    else game.Grab().Save(ShotPath("factory_3_last_win_missing.png"));
    EXPECT_TRUE(shown) << "no win panel";
}

}  // namespace

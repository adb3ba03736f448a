// Screenshots of the real game that show its feel: the guide's arrow over
// the drop-off counter at the start of play, and beside the player's feet
// once the counter is off the screen. The pictures go to <build>/shots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game_screens.h"

namespace {

using namespace shots;

// The guide arrow's warm yellow (1.0, 0.80, 0.18) and nothing else on the floor.
bool GuideYellow(Rgb c) { return c.r > 225 && c.g > 170 && c.g < 225 && c.b < 90; }

class RenderFeelShots : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY: run the screenshot tests under scripts/with_display.sh";
    }
    void Open(GameWindowSession& game) {
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        ASSERT_TRUE(game.FindWindow(30.0, error)) << error;
    }
    // The play area below the bars and buttons at the top.
    static Box Floor(const Shot& s) { return CanvasBox(s, 0, 60, 1080, 1500); }
};

}  // namespace

// (The arrow at the feet, for a target by the screen's side, is shown by
// FirstSession.TheGuideAtTheScreensEdgeAndItsReturnAfterAStall: the view
// keeps the whole first shop on the screen, wherever the player walks.)
TEST_F(RenderFeelShots, TheGuideArrowPointsAtTheDropOffAndStaysOnItAsThePlayerWalksAway) {
    GameWindowSession game("guide");
    ASSERT_NO_FATAL_FAILURE(Open(game));
    ASSERT_FALSE(StartPlaying(game).empty()) << "START did not close the prepare panel";
    SleepMs(1200);  // the arrow fades in
    const Shot start = game.Grab();
    start.Save(ShotPath("guide_1_over_drop_off.png"));
    const auto arrows = start.Blobs(Floor(start), GuideYellow, 2);
    ASSERT_FALSE(arrows.empty()) << "no guide arrow at the start; see shots/guide_1_over_drop_off.png";
    const Shot::Blob arrow = arrows.front();
    EXPECT_GT(arrow.pixels, 800) << "a large arrow, not a speck";
    double px = 0, py = 0;
    ASSERT_TRUE(start.Centroid(Floor(start), PlayerTeal, 200, px, py)) << "the player is on the screen";
    // The drop-off counter stands left of the player and up the screen from it.
    EXPECT_LT(arrow.cx, start.width * 0.45) << "at the drop-off counter on the left";
    EXPECT_LT(arrow.cy, py - 60) << "at the counter, up the screen from the player";

    // Walk right, away from the counter: it stays in view, and so does the arrow over it.
    const int cx = start.width / 2, cy = start.height * 3 / 5;
    game.MoveTo(cx, cy);
    game.Press();
    game.DragTo(cx + 120, cy, 6, 120);
    SleepMs(1600);
    game.Release();
    SleepMs(900);  // the camera catches up
    const Shot away = game.Grab();
    away.Save(ShotPath("guide_2_still_over_drop_off.png"));
    double qx = 0, qy = 0;
    ASSERT_TRUE(away.Centroid(Floor(away), PlayerTeal, 200, qx, qy)) << "the player is on the screen";
    EXPECT_GT(qx, px + 40) << "the player walked right";
    const auto still = away.Blobs(Floor(away), GuideYellow, 2);
    ASSERT_FALSE(still.empty()) << "no arrow; see shots/guide_2_still_over_drop_off.png";
    // (By the right wall the view slides a little right to keep the player in it.)
    EXPECT_LT(still.front().cx, away.width * 0.45) << "still over the counter on the left";
    EXPECT_NEAR(still.front().cy, arrow.cy, 40.0) << "at the counter's height on the screen";
    EXPECT_LT(still.front().cx, qx) << "on the side of the counter, to the left of the player";
}

// The first picture the window shows is the loading screen's backdrop: no
// dark frame comes before it.
TEST_F(RenderFeelShots, TheFirstFrameIsTheLoadingScreensColour) {
    GameWindowSession game("first_frame");
    ASSERT_NO_FATAL_FAILURE(Open(game));
    Shot first;
    ASSERT_TRUE(game.GrabUntil(20.0, [&](const Shot& s) {
        if (s.Share({0, 0, s.width, s.height}, [](Rgb c) { return c.r + c.g + c.b < 6; }) > 0.999) return false;
        first = s;
        return true;
    })) << "the window never showed a picture";
    first.Save(ShotPath("first_frame.png"));
    const Box centre{first.width / 4, first.height / 4, first.width * 3 / 4, first.height * 3 / 4};
    for (Box b : {Box{4, 4, 40, 40}, centre})
        EXPECT_GT(first.Share(b, [](Rgb c) { return LoadingBackdrop(c) || c.r + c.g + c.b > 600; }), 0.6)
            << "the loading screen's colour from the first frame at " << first.seconds << " s; see shots/first_frame.png";
}

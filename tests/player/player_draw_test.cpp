// The first level drawn in a real window while a finger drags: the camera
// shows the player in the middle of the portrait picture and the joystick's
// disc and knob lie under the finger (screenshot left in the build folder as
// player_draw.png). Skips without a display.
#include "player_fixture.h"
#include "support/display_fixture.h"

using namespace engine;
using namespace player_test;
using draw_test::Shot;

namespace {

int Brightness(const render_test::Rgb& c) { return c.r + c.g + c.b; }

}  // namespace

TEST_F(PlayerTest, TheLevelShowsThePlayerInTheMiddleAndTheStickUnderTheFinger) {
    SKIP_WITHOUT_DISPLAY();
    Resources::SetRoot(LAUNDRY_ASSETS_DIR);  // the fixture restores its own root
    std::string error;
    std::unique_ptr<draw_test::DrawWindow> window = draw_test::DrawWindow::Open(world, error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").isLoaded());

    const float w = window->width(), h = window->height();
    const Vector2 down{w * 0.5f, h * 0.22f};
    const Vector2 finger = down + Vector2{w * 0.08f, h * 0.03f};
    window->Frame({}, kDt);
    Input().InjectPointer(PointerAction::Down, down);
    window->Frame({}, kDt);
    Input().InjectPointer(PointerAction::Move, finger);
    Shot shot = window->Capture("player_draw", 40, kDt);
    ASSERT_FALSE(shot.rgba.empty());

    // The knob (light, semi-transparent) under the finger is brighter than the floor beside the disc.
    const render_test::Rgb knob = shot.At(finger);
    const render_test::Rgb beside = shot.At({finger.x + w * 0.3f, finger.y});
    EXPECT_GT(Brightness(knob), Brightness(beside) + 40) << "knob " << knob.r << "," << knob.g << "," << knob.b;

    // The player's teal body near the middle of the picture.
    int teal = 0;
    for (float fy = 0.4f; fy <= 0.6f; fy += 0.01f)
        for (float fx = 0.4f; fx <= 0.6f; fx += 0.01f) {
            const render_test::Rgb c = shot.At({fx * w, fy * h});
            teal += c.g > c.r + 30 && c.b > c.r + 20;
        }
    EXPECT_GT(teal, 3) << "the player is in the middle of the picture";
}

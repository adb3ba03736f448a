// The first level drawn in a real window while a finger drags: the camera
// shows the player where it frames the shop, and the joystick's
// disc and knob lie under the finger (screenshot left in the build folder as
// player_draw.png). Skips without a display.
#include <algorithm>

#include "platform/render/camera.h"
#include "player_fixture.h"
#include "support/display_fixture.h"

using namespace engine;
using namespace player_test;
using draw_test::Shot;

namespace {

int Brightness(const render_test::Rgb& c) { return c.r + c.g + c.b; }

}  // namespace

TEST_F(PlayerTest, TheLevelShowsThePlayerAndTheStickUnderTheFinger) {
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

    // The player's teal body where the camera shows it (the view keeps to the shop's walls, so that is
    // not always the middle of the picture), and on the picture.
    const Vector3 chest =
        Camera::main()->WorldToScreenPoint(GameObject::FindWithTag("Player")->transform()->position() + Vector3{0, 0.9f, 0});
    ASSERT_TRUE(chest.x > 0 && chest.x < w && chest.y > 0 && chest.y < h) << chest.x << ", " << chest.y;
    int teal = 0;
    for (float dy = -0.03f; dy <= 0.03f; dy += 0.005f)
        for (float dx = -0.03f; dx <= 0.03f; dx += 0.005f) {
            const render_test::Rgb c = shot.At({std::clamp(chest.x + dx * w, 0.0f, w - 1), std::clamp(chest.y + dy * h, 0.0f, h - 1)});
            teal += c.g > c.r + 30 && c.b > c.r + 20;
        }
    EXPECT_GT(teal, 3) << "the player is drawn where the camera puts it";
}

// The first level drawn in a real window while a finger drags: the camera
// shows the player in the middle of the portrait picture and the joystick's
// disc and knob lie under the finger (screenshot left in the build folder as
// player_draw.png). Skips without a display.
#include <stb_image.h>

#include <cstdio>

#include "platform/render/display.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/render_test_window.h"
#include "player_fixture.h"

using namespace engine;
using namespace player_test;

namespace {

struct Shot {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    render_test::Rgb At(Vector2 p) const {
        const int x = static_cast<int>(p.x), row = height - 1 - static_cast<int>(p.y);
        const size_t i = (static_cast<size_t>(row) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

int Brightness(const render_test::Rgb& c) { return c.r + c.g + c.b; }

}  // namespace

TEST_F(PlayerTest, TheLevelShowsThePlayerInTheMiddleAndTheStickUnderTheFinger) {
    if (!render_test::HasDisplay()) GTEST_SKIP() << "no DISPLAY: run the drawing tests under scripts/with_display.sh";
    Resources::SetRoot(LAUNDRY_ASSETS_DIR);  // the fixture restores its own root
    std::string error;
    WindowSettings ws;
    ws.vsync = false;
    ws.resizable = false;
    ws.highDpi = false;
    std::unique_ptr<Display> display = Display::Open(ws, error);
    ASSERT_TRUE(display) << error;
    world.SetHeadless(false);
    world.GetSystem<RenderSystem>().Attach(display.get());
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").isLoaded());

    const std::string path = std::string(LAUNDRY_BINARY_DIR) + "/player_draw.png";
    std::remove(path.c_str());
    auto frame = [&](bool capture) {
        display->PollEvents();
        display->BeginFrame(kDt);
        if (capture) ScreenCapture::CaptureScreenshot(path);
        world.Step(kDt);
        display->EndFrame();
    };
    const float w = static_cast<float>(display->width()), h = static_cast<float>(display->height());
    const Vector2 down{w * 0.5f, h * 0.22f};
    const Vector2 finger = down + Vector2{w * 0.08f, h * 0.03f};
    frame(false);
    Input().InjectPointer(PointerAction::Down, down);
    frame(false);
    Input().InjectPointer(PointerAction::Move, finger);
    for (int i = 0; i < 40; ++i) frame(i == 39);

    Shot shot;
    int n = 0;
    if (stbi_uc* data = stbi_load(path.c_str(), &shot.width, &shot.height, &n, 4)) {
        shot.rgba.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 4);
        stbi_image_free(data);
    }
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
    world.GetSystem<RenderSystem>().Attach(nullptr);
}

// The first shop as drawn in a real window after its first customers came
// in (left in the build folder as shop_draw.png): the customers' shirts,
// the counters and the door show. Skips without a display.
#include <stb_image.h>

#include <cstdio>

#include "customers_fixture.h"
#include "foundation/sprite_atlas_resolver.h"
#include "platform/render/display.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/render_test_window.h"

using namespace engine;
using namespace customers_test;

namespace {

class ShopDrawTest : public CustomersTest {
protected:
    void SetUp() override { Resources::SetRoot(LAUNDRY_ASSETS_DIR); }
};

// Pixels close to `c` (each channel within 24).
int CountNear(const std::vector<uint8_t>& rgba, int r, int g, int b) {
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        n += std::abs(rgba[i] - r) < 24 && std::abs(rgba[i + 1] - g) < 24 && std::abs(rgba[i + 2] - b) < 24;
    return n;
}

}  // namespace

TEST_F(ShopDrawTest, CustomersQueueAtTheCountersInTheFirstSeconds) {
    if (!render_test::HasDisplay()) GTEST_SKIP() << "no DISPLAY: run the drawing tests under scripts/with_display.sh";
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").isLoaded());
    for (int i = 0; i < 20 * 30; ++i) Step(1, 1.0f / 30);  // a few customers are in
    ASSERT_GE(GameManager::Instance()->CounterManager()->CounterList()[0]->EntityCount, 1);

    std::string error;
    WindowSettings ws;
    ws.vsync = false;
    ws.resizable = false;
    ws.highDpi = false;
    std::unique_ptr<Display> display = Display::Open(ws, error);
    ASSERT_TRUE(display) << error;
    world.SetHeadless(false);
    world.GetSystem<RenderSystem>().Attach(display.get());
    KX::InstallSpriteAtlasResolver();
    const std::string path = std::string(LAUNDRY_BINARY_DIR) + "/shop_draw.png";
    std::remove(path.c_str());
    for (int frame = 0; frame < 3; ++frame) {
        display->PollEvents();
        display->BeginFrame(1.0f / 60.0f);
        if (frame == 2) ScreenCapture::CaptureScreenshot(path);
        world.Step(1.0f / 60.0f);
        display->EndFrame();
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    EXPECT_GT(CountNear(rgba, 0xc9, 0x8f, 0x5a) + CountNear(rgba, 0xe8, 0xc3, 0x9e), 200) << "the drop-off desk";
    EXPECT_GT(CountNear(rgba, 0x5a, 0x8f, 0xc9) + CountNear(rgba, 0xa9, 0xc8, 0xea), 200) << "the pick-up desk";
}

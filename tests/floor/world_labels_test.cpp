// The labels over the shipped first level (prices, area counts, signs,
// "MAX"): big enough to read on a phone from the game camera.
#include <cmath>

#include "floor/game_manager.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/render_camera.h"
#include "platform/ui/text_mesh.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class WorldLabelsTest : public test_support::WorldTest {
protected:
    void SetUp() override { Resources::SetRoot(LAUNDRY_ASSETS_DIR); }
};

// DejaVu's digits and capitals stand 0.73 of the line height.
constexpr float kCapHeight = 0.73f;

TEST_F(WorldLabelsTest, EveryLabelInViewReadsAtLeast14PixelsOnTheSmallestWindow) {
    Screen::SetSize(540, 960);
    ASSERT_TRUE(SceneManager::LoadScene("Level_3010101").IsValid());
    Step(1, 1.0f / 60);  // the camera takes up its place behind the player
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const RenderCamera view = camera->ToRenderCamera();
    int seen = 0;
    for (TextMesh* label : FindObjectsOfType<TextMesh>(true)) {
        Vector2 at;
        float px = 0;
        const std::string path = label->gameObject()->name() + " under " +
                                 (label->transform()->parent() ? label->transform()->parent()->gameObject()->name()
                                                               : std::string("the scene"));
        if (!label->ScreenPlacement(view, 540, 960, at, px) || at.x < 0 || at.x > 540 || at.y < 0 || at.y > 960)
            continue;
        ++seen;
        EXPECT_GE(px * kCapHeight, 14.0f) << path << " '" << label->text << "'";
        EXPECT_GT(label->outlineWidth, 0.0f) << path << " keeps an outline on light floors";
        EXPECT_GT(label->outlineColor.a, 0.5f) << path;
    }
    EXPECT_GE(seen, 8) << "the counters', machines' and zones' labels are in view";
}

}  // namespace

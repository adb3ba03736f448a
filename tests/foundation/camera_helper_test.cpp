// The helpers that work with cameras: overlay stacking and world-to-UI points.
#include "foundation/overlay_camera_setter.h"
#include "foundation/transform_helper.h"
#include "platform/render/camera.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class CameraHelperTest : public test_support::WorldTest {
protected:
    // The tag marks the camera that the overlay setter stacks upon, so a test should pass main for
    // one camera only.
    static Camera* MakeCamera(const char* name, bool main = false) {
        GameObject* go = GameObject::Create(name);
        if (main) go->setTag("MainCamera");
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraHelperTest, OverlayCamerasStackOnTheMainCameraInOrder) {
    Camera* mainCamera = MakeCamera("Main", true);
    mainCamera->depth = 3;
    Camera* ui = MakeCamera("UICamera");
    ui->gameObject()->AddComponent<KX::OverlayCameraSetter>();
    Step();
    EXPECT_EQ(ui->clearFlags, CameraClearFlags::Depth) << "keeps the main camera's colour";
    // The first overlay gets the main camera's depth plus one, 3 + 1 = 4. The next one goes above
    // the highest overlay, 4 + 1 = 5, and leaves the first where it was.
    EXPECT_FLOAT_EQ(ui->depth, 4);
    EXPECT_EQ(mainCamera->clearFlags, CameraClearFlags::Skybox);

    Camera* effects = MakeCamera("EffectsCamera");
    effects->gameObject()->AddComponent<KX::OverlayCameraSetter>();
    Step();
    EXPECT_FLOAT_EQ(effects->depth, 5) << "appended on top of the stack";
    EXPECT_FLOAT_EQ(ui->depth, 4);
}

TEST_F(CameraHelperTest, OverlaySetterWithoutACameraDoesNothing) {
    GameObject* go = GameObject::Create("NoCamera");
    go->AddComponent<KX::OverlayCameraSetter>();
    Step();
    EXPECT_EQ(go->GetComponent<Camera>(), nullptr);
}

TEST_F(CameraHelperTest, WorldToUIPointMovesTheScreenPointByTheOffset) {
    // The cameras differ in position, tilt and projection, so a world point handed over
    // unconverted could not pass.
    Camera* world = MakeCamera("World", true);
    world->transform()->setPosition({0, 10, -10});
    world->transform()->setEulerAngles({45, 0, 0});
    Camera* ui = MakeCamera("UI");
    ui->orthographic = true;
    ui->transform()->setPosition({100, 0, 0});

    Vector3 target{1, 0, 2};
    Vector3 offset{30, -20, 0};
    Vector3 got = KX::TransformHelper::WorldToUIPoint(world, ui, target, offset);
    // The result is projected back through the UI camera. It has to land where the world camera
    // sees the target, moved by 30 and -20 in screen units, which shows that the offset is applied
    // on the screen and not in world space.
    Vector3 seenByUi = ui->WorldToScreenPoint(got);
    Vector3 seenByWorld = world->WorldToScreenPoint(target);
    EXPECT_NEAR(seenByUi.x, seenByWorld.x + 30, 0.01f);
    EXPECT_NEAR(seenByUi.y, seenByWorld.y - 20, 0.01f);
    EXPECT_NEAR(seenByUi.z, 0, 1e-3f) << "on the UI camera's plane";

    // If either camera is null the result is the zero vector, which a caller cannot tell from a
    // real point at the origin.
    EXPECT_EQ(KX::TransformHelper::WorldToUIPoint(nullptr, ui, target, offset), Vector3::zero());
    EXPECT_EQ(KX::TransformHelper::WorldToUIPoint(world, nullptr, target, offset), Vector3::zero());
}

}  // namespace

// The drawing components and what the render system gathers from a World
// (CPU only: no window needed).
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/render_system.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Builds scenes in the fixture's world and inspects what the render system collects from them,
// before anything would reach a renderer. Frame stands in for one drawn frame: it gathers the list
// and cameras but does not step the world.
class RenderComponents : public test_support::WorldTest {
protected:
    Camera* AddCamera(const char* name, const char* tag, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->setTag(tag);
        go->transform()->setPosition(at);
        go->transform()->LookAt({0, 0, 0});
        return go->AddComponent<Camera>();
    }
    MeshRenderer* AddRenderer(const char* name, const char* mesh, Vector3 at, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        go->setLayer(layer);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        return r;
    }
    // Asking the world for the system also creates it if it is not there yet, which the particle
    // test below relies on.
    RenderSystem& Frame(float dt = 1.0f / 60.0f) {
        RenderSystem& rs = world.GetSystem<RenderSystem>();
        rs.BuildFrame(world, dt);
        return rs;
    }
};

}  // namespace

TEST_F(RenderComponents, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    AddCamera("Untagged", "Untagged", {0, 5, -5});
    Camera* disabled = AddCamera("Off", "MainCamera", {0, 5, -5});
    disabled->setEnabled(false);
    Camera* first = AddCamera("First", "MainCamera", {0, 5, -5});
    Camera* second = AddCamera("Second", "MainCamera", {0, 5, -5});
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    disabled->setEnabled(true);
    // Order of creation decides, not the order in which cameras were switched on.
    EXPECT_EQ(Camera::main(), disabled);  // created earlier than the second
    Destroy(disabled->gameObject());
    // Destroying takes effect during the step, so the camera is looked up only after it.
    Step();
    EXPECT_EQ(Camera::main(), second);
    EXPECT_EQ(Camera::allCameras().size(), 2u);  // "Untagged" and "Second"
}

TEST_F(RenderComponents, CameraConvertsOnTheCurrentScreen) {
    // The component takes its size from Screen instead of from arguments: 400 by 800 puts the
    // centre at (200, 400) and makes the aspect 0.5.
    Screen::SetSize(400, 800);
    Camera* cam = AddCamera("Cam", "MainCamera", {0, 10, -10});
    Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 200.0f, 1e-2f);
    EXPECT_NEAR(s.y, 400.0f, 1e-2f);
    Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, 0.0f, 1e-3f);
    EXPECT_NEAR(back.y, 0.0f, 1e-3f);
    EXPECT_NEAR(back.z, 0.0f, 1e-3f);
    Ray ray = cam->ScreenPointToRay(Vector2{200, 400});
    EXPECT_NEAR(Vector3::Dot(ray.direction, (Vector3{0, 0, 0} - cam->transform()->position()).normalized()), 1.0f, 1e-4f);
    EXPECT_NEAR(cam->aspect(), 0.5f, 1e-5f);
}

TEST_F(RenderComponents, FrameGathersEnabledRenderersCamerasAndTheLight) {
    // The depths run against the creation order, so finding depth 2 at index 0 below shows that
    // the list has not been sorted.
    AddCamera("Cam", "MainCamera", {0, 10, -10})->depth = 2;
    AddCamera("Ui", "Untagged", {0, 10, -10})->depth = -1;
    MeshRenderer* sphere = AddRenderer("Ball", "Sphere", {1, 2, 3}, 4);
    sphere->color = Color(0.1f, 0.2f, 0.3f);
    sphere->castShadow = true;
    // Two separate ways to be left out: this renderer is disabled itself, the next one sits on an
    // inactive object.
    AddRenderer("Off", "Box", {0, 0, 0})->setEnabled(false);
    AddRenderer("Hidden", "Box", {0, 0, 0})->gameObject()->SetActive(false);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setRotation(Quaternion::Euler(90, 0, 0));  // straight down
    auto* light = sun->AddComponent<Light>();
    light->intensity = 0.9f;

    RenderSystem& rs = Frame();
    ASSERT_EQ(rs.list().items.size(), 1u);
    const DrawItem& item = rs.list().items[0];
    EXPECT_EQ(item.mesh, PrimitiveKind::Sphere);
    EXPECT_EQ(item.layer, 4);
    EXPECT_EQ(item.color, sphere->color);
    // Matrices are stored by column, so elements 12 to 14 hold the translation and 13 is the
    // height, here the ball's y of 2.
    EXPECT_FLOAT_EQ(item.model.m[13], 2.0f);
    ASSERT_EQ(rs.list().shadows.size(), 1u);
    EXPECT_FLOAT_EQ(rs.list().shadows[0].position.y, 0.0f);  // on the floor, under the ball
    EXPECT_FLOAT_EQ(rs.list().shadows[0].position.x, 1.0f);
    EXPECT_NEAR(rs.list().light.direction.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(rs.list().light.intensity, 0.9f);
    ASSERT_EQ(rs.cameras().size(), 2u);  // in creation order; the renderer sorts by depth
    EXPECT_FLOAT_EQ(rs.cameras()[0].depth, 2.0f);
}

TEST_F(RenderComponents, MeshOffsetAndScalePlaceTheMeshInsideItsObject) {
    MeshRenderer* r = AddRenderer("Body", "Capsule", {2, 0, 0});
    r->offset = {0, 1, 0};
    r->scale = {0.5f, 0.5f, 0.5f};
    r->transform()->setLocalScale({2, 2, 2});
    // The mesh's scale applies first, then its offset, then the object's transform. For the point
    // (0, 1, 0): 1 * 0.5 = 0.5, plus 1 is 1.5, times 2 is 3. Scaling the offset by 0.5 as well
    // would put the mesh's origin at 1 instead of 2.
    Matrix4x4 m = r->MeshMatrix();
    EXPECT_FLOAT_EQ(m.MultiplyPoint3x4({0, 0, 0}).y, 2.0f);  // offset scaled by the object
    EXPECT_FLOAT_EQ(m.MultiplyPoint3x4({0, 1, 0}).y, 3.0f);  // mesh at unit scale overall
}

TEST_F(RenderComponents, UnknownMeshNameDrawsABoxAndSaysSo) {
    // Must exist before kind() is called, since that call looks up the name and logs the error.
    test_support::LogCapture logs;
    MeshRenderer* r = AddRenderer("Odd", "Teapot", {0, 0, 0});
    EXPECT_EQ(r->kind(), PrimitiveKind::Box);
    EXPECT_TRUE(logs.Contains("unknown mesh \"Teapot\""));
    EXPECT_EQ(logs.Count(LogType::Error), 1);
    r->kind();
    EXPECT_EQ(logs.Count(LogType::Error), 1);  // once, not every frame
}

TEST_F(RenderComponents, SceneFilesSetTheDrawingFields) {
    // The file has to be written before LoadScene looks for it by the name "Look". Enum fields
    // take either form here: clearFlags is given as the number 3 and read back as Depth, while
    // mesh and shape are given by name. The mask 3 has bits 0 and 1 set, so it selects layers 0
    // and 1.
    WriteResource("scenes/Look.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 40,
            "rect": {"x": 0, "y": 0.5, "width": 1, "height": 0.5}, "cullingMask": 3, "clearFlags": 3, "depth": 1}]},
        {"name": "Ball", "layer": 2, "components": [{"type": "MeshRenderer", "mesh": "Sphere",
            "color": "#ff0000", "castShadow": true}]},
        {"name": "Sun", "components": [{"type": "Light", "intensity": 0.5}]},
        {"name": "Pop", "components": [{"type": "ParticleBurst", "count": 5, "shape": "Sphere"}]}
    ]})");
    // The objects can be looked up as soon as this returns, with no step in between.
    ASSERT_TRUE(SceneManager::LoadScene("Look").isLoaded());
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_EQ(cam->rect, (Rect{0, 0.5f, 1, 0.5f}));
    EXPECT_EQ(cam->cullingMask, 3);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    auto* ball = GameObject::Find("Ball")->GetComponent<MeshRenderer>();
    EXPECT_EQ(ball->kind(), PrimitiveKind::Sphere);
    EXPECT_TRUE(ball->castShadow);
    // A colour of six hex digits has no alpha and comes out opaque.
    EXPECT_EQ(ball->color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(GameObject::Find("Sun")->GetComponent<Light>()->intensity, 0.5f);
    EXPECT_EQ(GameObject::Find("Pop")->GetComponent<ParticleBurst>()->settings().shape, PrimitiveKind::Sphere);
}

TEST_F(RenderComponents, ParticleBurstNeedsTheRenderSystemAndShowsInTheFrame) {
    GameObject* go = GameObject::Create("Pop");
    go->transform()->setPosition({0, 1, 0});
    auto* burst = go->AddComponent<ParticleBurst>();
    burst->count = 7;
    // The refused burst is dropped, not kept for later: after the second Play there are 7
    // particles alive, not 14.
    EXPECT_FALSE(burst->Play());  // headless world: nothing draws
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    EXPECT_TRUE(burst->Play());
    EXPECT_EQ(rs.particles().alive(), 7u);
    // A time step this short leaves all the particles alive. Nothing in the scene has a mesh
    // renderer, so the 7 items are the particles, one item for each.
    rs.BuildFrame(world, 0.01f);
    EXPECT_EQ(rs.list().items.size(), 7u);
}

// Walking bobs everything under the animated object; a door swings open.
TEST_F(RenderComponents, AnimatorMotionMovesTheSubtreeBelowIt) {
    // Kept inactive until the controller, the parameters and the child are in place, so that the
    // animator starts with its setup complete.
    GameObject* walker = GameObject::CreateInactive("Walker");
    auto* animator = walker->AddComponent<Animator>();
    animator->controller = "Walk";
    animator->parameters = {AnimatorParameter{"Blend", AnimatorParameterType::Float}};
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(walker->transform(), false);
    body->AddComponent<MeshRenderer>();
    walker->SetActive(true);

    float highest = 0.0f;
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    // One second in 30 frames. The world is never stepped, so the time passed to BuildFrame is
    // what moves the animation. The body is the sole renderer, which makes it item 0.
    for (int i = 0; i < 30; ++i) {
        rs.BuildFrame(world, 1.0f / 30.0f);
        highest = std::max(highest, rs.list().items[0].model.m[13]);
    }
    // Exact equality is intended: at Blend 0 the body must not rise at all. It also means that
    // `highest` enters the next loop at 0 and then measures the walk alone.
    EXPECT_EQ(highest, 0.0f);  // Blend 0: standing still
    animator->SetFloat("Blend", 1.0f);
    for (int i = 0; i < 30; ++i) {
        rs.BuildFrame(world, 1.0f / 30.0f);
        highest = std::max(highest, rs.list().items[0].model.m[13]);
    }
    // Sampling 30 moments may miss the very top of the bob, so passing half the height is enough;
    // the upper bound allows for rounding.
    EXPECT_GT(highest, kBobHeight * 0.5f);
    EXPECT_LE(highest, kBobHeight + 1e-4f);
}

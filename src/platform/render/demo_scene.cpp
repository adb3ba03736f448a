/*
 * Builds a fixed scene in code: a camera, a light, a floor, three machines, four stacks of boxes
 * and a character that moves itself. Visible parts go through one helper that places them in local
 * space, so parts given a parent follow it. The character's root is switched on only after its
 * components and child parts are in place; from then on its Update drives its position, facing and
 * animation parameter.
 */
#include "platform/render/demo_scene.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace engine {

// Walks its object round a circle and tells its Animator how fast.
class DemoWalker final : public Component {
    ENGINE_COMPONENT(DemoWalker)
    float radius = 1.8f;
    // A negative value walks the circle the other way; at 0.6 a lap takes about 10.5 seconds.
    float speed = 0.6f;  // radians per second
    void Update() override {
        angle_ += speed * Time::deltaTime();
        Vector3 p{std::cos(angle_) * radius, 0, std::sin(angle_) * radius};
        // The unit tangent of the circle for a growing angle: at angle 0 the object stands at
        // (1.8, 0, 0) and this is (0, 0, 1).
        Vector3 ahead{-std::sin(angle_), 0, std::cos(angle_)};
        transform()->setPosition(p);
        // Flipped for negative speed so the object faces the way it moves. Zero counts as forward,
        // which keeps the look direction from being a zero vector.
        transform()->setRotation(Quaternion::LookRotation(ahead * (speed >= 0 ? 1.0f : -1.0f)));
        if (Animator* a = GetComponent<Animator>()) a->SetFloat("Blend", 1.0f);
    }
    void Reflect(Reflector& r) override {
        r.Field("radius", radius);
        r.Field("speed", speed);
    }

private:
    float angle_ = 0.0f;
};
ENGINE_REGISTER_COMPONENT(DemoWalker);

namespace {

// Position and scale are relative to the parent when one is given, so a scaled parent also scales
// the offset.
GameObject* Piece(const char* name, const char* mesh, Vector3 position, Vector3 scale, Color color,
                  Transform* parent = nullptr, bool shadow = false) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(position);
    go->transform()->setLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->color = color;
    r->castShadow = shadow;
    return go;
}

}  // namespace

void BuildDemoScene() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 11, -9});
    cam->transform()->LookAt({0, 0, 0.5f});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->clearFlags = CameraClearFlags::SolidColor;

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->setRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();

    Piece("Floor", "Plane", {0, 0, 0}, {1, 1, 1.4f}, Color::FromHex("#efe6d8"));
    const Color machine = Color::FromHex("#8fb8de"), drum = Color::FromHex("#dfe8f1");
    for (int i = 0; i < 3; ++i) {
        // Gives x = -2.4, 0 and 2.4, a row centred on the origin.
        float x = -2.4f + 2.4f * static_cast<float>(i);
        GameObject* body = Piece("Washer", "Box", {x, 0.6f, 4.2f}, {1.4f, 1.2f, 1.2f}, machine);
        // The body's z scale of 1.2 turns -0.52 into 0.624 units from its centre, on the side
        // facing the camera.
        GameObject* door = Piece("Door", "Cylinder", {0, 0.05f, -0.52f}, {0.6f, 0.05f, 0.6f}, drum, body->transform());
        door->transform()->setLocalRotation(Quaternion::Euler(90, 0, 0));
    }
    const Color cash = Color::FromHex("#7ccf8a");
    // The stacks grow by one box each: 3, 4, 5 and 6 high. Layers are 0.2 apart and boxes are
    // scaled to 0.18 in height.
    for (int s = 0; s < 4; ++s)
        for (int h = 0; h < 3 + s; ++h)
            Piece("Cash", "Box", {-1.6f + 0.8f * static_cast<float>(s), 0.1f + 0.2f * static_cast<float>(h), -2.6f},
                  {0.6f, 0.18f, 0.36f}, cash);

    GameObject* walker = GameObject::CreateInactive("Player");
    walker->setTag("Player");
    auto* animator = walker->AddComponent<Animator>();
    animator->controller = "Demo";
    AnimatorParameter blend;
    blend.name = "Blend";
    animator->parameters.push_back(blend);
    walker->AddComponent<DemoWalker>();
    Piece("Body", "Capsule", {0, 0.7f, 0}, {0.6f, 0.5f, 0.6f}, Color::FromHex("#f2a65a"), walker->transform(), true);
    Piece("Head", "Sphere", {0, 1.45f, 0}, {0.45f, 0.45f, 0.45f}, Color::FromHex("#ffe0bd"), walker->transform());
    walker->SetActive(true);
}

}  // namespace engine

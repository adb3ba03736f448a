/*
 * Collects one frame of the world and passes it to the display. BuildFrame walks the components
 * once, sorting them into renderers, cameras, a light and animator motion, and only then builds
 * the draw items, because an Animator may come later in the walk than the renderers it moves. Pose
 * state lives on in poses_ from frame to frame, while the list and cameras are rebuilt each time.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <typeinfo>

#include "platform/anim/animator.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture_store.h"
#include "platform/resources.h"
#include "platform/transform.h"

namespace engine {
namespace {

// The generation fills the upper half, so a reused index with a new generation does not inherit
// the old animator's pose.
uint64_t KeyOf(Handle h) { return (static_cast<uint64_t>(h.generation) << 32) | h.index; }

bool IsIdentity(const Matrix4x4& m) {
    static const Matrix4x4 identity;
    for (int i = 0; i < 16; ++i)
        if (std::fabs(m.m[i] - identity.m[i]) > 1e-6f) return false;
    return true;
}

}  // namespace

void RenderSystem::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Draw || !display_) return;
    BuildFrame(world, world.time().deltaTime);
    display_->DrawScene(list_, cameras_);
}

uint32_t RenderSystem::TextureFor(const std::string& name) {
    if (name.empty()) return 0;
    TextureStore* store = TextureStore::Current();
    if (!store) return 0;
    if (uint32_t id = store->Find(name)) return id;
    // Failed names are remembered, so a missing texture is logged and looked up in the resources
    // once, not for every renderer in every frame.
    if (missingTextures_.count(name)) return 0;
    std::optional<std::vector<uint8_t>> bytes = Resources::LoadBytes(name);
    uint32_t id = 0;
    if (!bytes) Log(LogType::Error, "Texture \"" + name + "\": not found in the resources; drawing the plain colour");
    else id = store->Load(name, *bytes);
    if (!id) missingTextures_.insert(name);
    return id;
}

void RenderSystem::BuildFrame(World& world, float dt) {
    list_.Clear();
    // Clear leaves the light alone; without this reset a removed light would keep shining.
    list_.light = SceneLight{};
    cameras_.clear();

    std::vector<const MeshRenderer*> renderers;
    std::vector<std::pair<const Camera*, unsigned long long>> cameras;
    const Light* light = nullptr;
    // The world-space motion of each animated object, applied to its subtree.
    std::unordered_map<const GameObject*, Matrix4x4> motion;
    std::unordered_set<uint64_t> seen;

    for (Component* c : world.allComponents()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        const std::type_info& type = typeid(*c);
        if (type == typeid(MeshRenderer)) {
            renderers.push_back(static_cast<const MeshRenderer*>(c));
        } else if (type == typeid(Camera)) {
            cameras.emplace_back(static_cast<const Camera*>(c), c->sequence());
        } else if (type == typeid(Light)) {
            auto* l = static_cast<const Light*>(c);
            if (!light && l->type == LightType::Directional) light = l;
        } else if (type == typeid(Animator)) {
            auto* a = static_cast<const Animator*>(c);
            uint64_t key = KeyOf(a->handle());
            seen.insert(key);
            Matrix4x4 pose = AdvancePose(ReadPoseInputs(*a), poses_[key], dt);
            if (IsIdentity(pose)) continue;
            Matrix4x4 w = a->transform()->localToWorldMatrix();
            // Takes a world point into the animator's frame, applies the pose there and brings it
            // back, so renderers below need only one multiplication from the left.
            motion[a->gameObject()] = w * pose * w.inverse();
        }
    }
    // An animator not met in this walk loses its state and starts from a fresh PoseState if it
    // returns.
    std::erase_if(poses_, [&](const auto& entry) { return !seen.count(entry.first); });

    if (light) list_.light = light->ToSceneLight();
    // Renderer::Render keeps the given order for equal depths, so sequence order decides those
    // ties.
    std::sort(cameras.begin(), cameras.end(), [](auto& a, auto& b) { return a.second < b.second; });
    for (auto& [camera, order] : cameras) cameras_.push_back(camera->ToRenderCamera());

    list_.items.reserve(renderers.size());
    for (const MeshRenderer* r : renderers) {
        Matrix4x4 model = r->MeshMatrix();
        if (!motion.empty()) {
            // The search starts at the renderer's own object and stops at the nearest one with
            // motion, so the motions of nested animators do not add up.
            for (const Transform* t = r->transform(); t; t = t->parent()) {
                auto it = motion.find(t->gameObject());
                if (it == motion.end()) continue;
                model = it->second * model;
                break;
            }
        }
        int layer = r->gameObject()->layer();
        list_.items.push_back({model, r->color, r->kind(), TextureFor(r->texture), layer});
        if (r->castShadow) {
            Vector3 p{model.m[12], model.m[13], model.m[14]};
            float height = std::max(0.0f, p.y - floorHeight);
            // A caster 2 units up has a shadow of opacity 0.175 and 1.2 times the radius; from 2.8
            // units up the fade stays at 0.3.
            float fade = Mathf::Clamp(1.0f - height / 4.0f, 0.3f, 1.0f);
            list_.shadows.push_back({{p.x, floorHeight, p.z}, r->ShadowRadius() * (1.0f + 0.1f * height), 0.35f * fade, layer});
        }
    }

    particles_.Update(dt);
    particles_.AppendTo(list_);
}

}  // namespace engine

// RenderSystem: the world's drawing. In the frame's draw phase it gathers
// every enabled MeshRenderer, Camera and the first Light of the world into a
// RenderList, applies the procedural motion of Animators to the objects
// below them, advances particle bursts, and hands the frame to the attached
// Display. Nothing is attached in headless runs, and then the draw phase does
// nothing at all.
//
// Blob shadows lie on the floor plane y = floorHeight, fading as their caster
// rises above it.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/particle_system.h"
#include "platform/render/procedural_pose.h"
#include "platform/render/render_camera.h"
#include "platform/render/render_list.h"
#include "platform/world.h"

namespace engine {

class Display;

class RenderSystem final : public WorldSystem {
public:
    float floorHeight = 0.0f;

    void Attach(Display* display) { display_ = display; }
    Display* display() const { return display_; }

    void OnPhase(FramePhase phase, World& world) override;

    // Gathers the frame into list() and cameras() (CPU only; what the draw
    // phase hands to the display). `dt` drives motion and particles.
    void BuildFrame(World& world, float dt);
    const RenderList& list() const { return list_; }
    const std::vector<RenderCamera>& cameras() const { return cameras_; }
    ParticleSystem& particles() { return particles_; }

private:
    uint32_t TextureFor(const std::string& name);

    Display* display_ = nullptr;
    RenderList list_;
    std::vector<RenderCamera> cameras_;
    ParticleSystem particles_;
    std::unordered_map<uint64_t, PoseState> poses_;  // by animator handle
    std::unordered_set<std::string> missingTextures_;
};

}  // namespace engine

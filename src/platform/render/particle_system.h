// Simple particle bursts: a handful of small tumbling pieces thrown out from a
// point, falling under gravity and shrinking away. Simulated on the CPU with
// the frame's delta time and drawn as ordinary mesh instances, so a burst
// costs no extra draw calls. Deterministic for a given seed.
//
// Limits: at most kMaxParticles live at once; a burst beyond that is cut
// short (the newest pieces are dropped, never the ones already flying).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/render_list.h"

namespace engine {

struct ParticleBurstSettings {
    int count = 12;
    Color color{1.0f, 0.86f, 0.35f, 1.0f};
    float speed = 3.0f;      // initial speed, world units per second
    float lifetime = 0.7f;   // seconds
    float size = 0.15f;      // edge of a piece at birth
    float gravity = 9.81f;   // downward acceleration
    float spread = 1.0f;     // 0 straight up .. 1 the whole upper hemisphere
    PrimitiveKind shape = PrimitiveKind::Box;
    int layer = 0;
};

class ParticleSystem {
public:
    static constexpr size_t kMaxParticles = 4096;

    void Emit(const Vector3& origin, const ParticleBurstSettings& settings);
    void Update(float dt);
    void AppendTo(RenderList& list) const;
    void Clear() { particles_.clear(); }
    size_t alive() const { return particles_.size(); }
    void Seed(uint32_t seed) { rng_ = seed ? seed : 1u; }

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Vector3 spinAxis{0, 1, 0};
        float spinSpeed = 0;  // degrees per second
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
        float gravity = 0;
        Color color;
        PrimitiveKind shape = PrimitiveKind::Box;
        int layer = 0;
    };
    float Random01();

    std::vector<Particle> particles_;
    uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace engine

/*
 * Holds the live pieces of all bursts in one vector. Emit adds pieces, Update ages and moves them
 * and removes the expired ones, and AppendTo turns the rest into draw items without changing them.
 * The same seed and the same sequence of calls give the same bursts, so adding or reordering
 * random draws changes the pieces that follow.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A state of zero would stay zero for good, which is why Seed turns 0 into 1.
float ParticleSystem::Random01() {
    // xorshift32: cheap, and repeatable across platforms.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // 24 bits fit a float exactly, so the result can reach 0 but never 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(const Vector3& origin, const ParticleBurstSettings& s) {
    // Written as a negation so that a NaN lifetime is refused too; AppendTo divides by it.
    if (s.count <= 0 || !(s.lifetime > 0)) return;
    size_t room = kMaxParticles - std::min(kMaxParticles, particles_.size());
    size_t count = std::min(static_cast<size_t>(s.count), room);
    float spread = Mathf::Clamp01(s.spread);
    for (size_t i = 0; i < count; ++i) {
        float azimuth = Random01() * 2.0f * Mathf::PI;
        // A spread of 0.5 tilts pieces by up to 45 degrees.
        float tilt = Random01() * spread * Mathf::PI * 0.5f;  // from straight up
        Vector3 dir{std::sin(tilt) * std::cos(azimuth), std::cos(tilt), std::sin(tilt) * std::sin(azimuth)};
        Particle p;
        p.position = origin;
        // Each piece gets 60 to 100 percent of the speed: 1.8 to 3 for a speed of 3.
        p.velocity = dir * (s.speed * (0.6f + 0.4f * Random01()));
        p.spinAxis = Vector3{Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f}.normalized();
        // Catches a random vector too short to normalize.
        if (p.spinAxis.sqrMagnitude() < 0.5f) p.spinAxis = Vector3::up();
        p.spinSpeed = 180.0f + 360.0f * Random01();
        p.lifetime = s.lifetime * (0.75f + 0.25f * Random01());
        p.size = std::max(0.0f, s.size);
        p.gravity = s.gravity;
        p.color = s.color;
        p.shape = s.shape;
        p.layer = s.layer;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update(float dt) {
    if (!(dt > 0)) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= p.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::AppendTo(RenderList& list) const {
    for (const Particle& p : particles_) {
        float t = Mathf::Clamp01(p.age / p.lifetime);
        // Halfway through its life a piece still has 1 - 0.25 = 75 percent of its size.
        float scale = p.size * (1.0f - t * t);  // holds its size, then shrinks away
        Quaternion spin = Quaternion::AngleAxis(p.spinSpeed * p.age, p.spinAxis);
        list.items.push_back({Matrix4x4::TRS(p.position, spin, Vector3::one() * scale), p.color, p.shape, 0, p.layer});
    }
}

}  // namespace engine

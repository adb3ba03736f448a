/*
 * Drives ParticleSystem through bursts: Emit adds pieces, Update moves and ages them, and AppendTo
 * writes one draw item per living piece into a RenderList. The tests read motion from the
 * translation in each item's matrix, x in m[12] and y in m[13].
 */
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"

using namespace engine;

TEST(RenderParticleSystem, BurstEmitsItsCountAndDiesAfterItsLifetime) {
    ParticleSystem ps;
    ParticleBurstSettings s;
    s.count = 20;
    s.lifetime = 0.5f;
    s.color = Color(0.2f, 0.8f, 0.3f);
    s.layer = 3;
    ps.Emit({1, 2, 3}, s);
    EXPECT_EQ(ps.alive(), 20u);

    RenderList list;
    ps.AppendTo(list);
    ASSERT_EQ(list.items.size(), 20u);
    for (const DrawItem& item : list.items) {
        EXPECT_EQ(item.layer, 3);
        EXPECT_EQ(item.color, s.color);
        EXPECT_NEAR(item.model.m[12], 1.0f, 1e-5f);  // all start at the origin of the burst
    }

    for (int i = 0; i < 10; ++i) ps.Update(0.02f);
    EXPECT_EQ(ps.alive(), 20u);  // 0.2 s: shorter than the shortest life (0.75 * lifetime)
    // Brings the total to 0.6 s, past the 0.5 s lifetime with room for pieces that live somewhat
    // longer.
    for (int i = 0; i < 20; ++i) ps.Update(0.02f);
    EXPECT_EQ(ps.alive(), 0u);
}

TEST(RenderParticleSystem, PiecesFlyUpwardsAndFallBack) {
    ParticleSystem ps;
    ParticleBurstSettings s;
    s.count = 30;
    // Long enough that no piece expires during the 2.05 s simulated; the shortest life would be
    // 7.5 s.
    s.lifetime = 10.0f;
    s.speed = 4.0f;
    ps.Emit({0, 0, 0}, s);
    ps.Update(0.05f);
    RenderList early;
    ps.AppendTo(early);
    for (const DrawItem& item : early.items) EXPECT_GT(item.model.m[13], 0.0f);
    for (int i = 0; i < 40; ++i) ps.Update(0.05f);  // 2 s: well past the top of any arc
    RenderList late;
    ps.AppendTo(late);
    for (const DrawItem& item : late.items) EXPECT_LT(item.model.m[13], 0.0f);
}

TEST(RenderParticleSystem, SameSeedSameBurst) {
    ParticleSystem a, b;
    // Seeding comes before Emit and both systems take identical steps, so the matrices are
    // compared exactly, without a tolerance.
    a.Seed(42);
    b.Seed(42);
    ParticleBurstSettings s;
    a.Emit({0, 0, 0}, s);
    b.Emit({0, 0, 0}, s);
    a.Update(0.1f);
    b.Update(0.1f);
    RenderList la, lb;
    a.AppendTo(la);
    b.AppendTo(lb);
    ASSERT_EQ(la.items.size(), lb.items.size());
    for (size_t i = 0; i < la.items.size(); ++i)
        for (int k = 0; k < 16; ++k) EXPECT_EQ(la.items[i].model.m[k], lb.items[i].model.m[k]);
}

TEST(RenderParticleSystem, BadSettingsEmitNothingAndTheCapHolds) {
    ParticleSystem ps;
    ParticleBurstSettings s;
    // A negative count and a zero lifetime are tried one at a time, each beside an otherwise
    // usable setting.
    s.count = -3;
    ps.Emit({0, 0, 0}, s);
    s.count = 5;
    s.lifetime = 0.0f;
    ps.Emit({0, 0, 0}, s);
    EXPECT_EQ(ps.alive(), 0u);

    s.lifetime = 1.0f;
    s.count = static_cast<int>(ParticleSystem::kMaxParticles) - 10;
    ps.Emit({0, 0, 0}, s);
    // Only 10 places are left, so 10 of these 100 fit and the rest are dropped.
    s.count = 100;
    ps.Emit({0, 0, 0}, s);
    EXPECT_EQ(ps.alive(), ParticleSystem::kMaxParticles);
    ps.Update(-1.0f);  // a negative step changes nothing
    EXPECT_EQ(ps.alive(), ParticleSystem::kMaxParticles);
}

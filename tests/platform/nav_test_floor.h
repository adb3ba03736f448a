// Shared fixtures of the navigation tests: a 40x40 shop floor whose top is
// at y = 0, and helpers to run a crowd on a fixed step.
#pragma once
#include <cmath>
#include <functional>

#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"

namespace navtest {

using engine::NavBox;
using engine::Quaternion;
using engine::Vector3;

inline constexpr float kStep = 1.0f / 60.0f;

inline NavBox Box(Vector3 center, Vector3 size, float yawDegrees = 0.0f) {
    return NavBox{center, size, Quaternion::AngleAxis(yawDegrees, Vector3::up())};
}

inline engine::NavGeometry ShopFloor() {
    engine::NavGeometry g;
    g.AddFloorBox(Box({0, -0.05f, 0}, {40, 0.1f, 40}));
    return g;
}

// Ground-plane distance from `p` to the box's footprint (0 inside), height ignored.
inline float FootprintDistance(const NavBox& box, const Vector3& p) {
    const Vector3 local = box.rotation.normalized().inverse() * (p - box.center);
    const float dx = std::fmax(std::fabs(local.x) - box.size.x * 0.5f, 0.0f);
    const float dz = std::fmax(std::fabs(local.z) - box.size.z * 0.5f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

// The mesh keeps the agent radius (0.5) from obstacles, less the contour
// simplification tolerance of about one cell and a third.
inline constexpr float kClearance = 0.35f;

// Steps until `done` or `maxSeconds`; returns the simulated seconds, or -1 on time-out.
inline float RunUntil(engine::NavCrowd& crowd, const std::function<bool()>& done, float maxSeconds,
                      const std::function<void()>& eachFrame = {}) {
    const int frames = static_cast<int>(std::ceil(maxSeconds / kStep));
    for (int f = 1; f <= frames; ++f) {
        crowd.Update(kStep);
        if (eachFrame) eachFrame();
        if (done()) return f * kStep;
    }
    return -1.0f;
}

}  // namespace navtest

#include "player/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

// After the movers (which move in Update) and everything else's LateUpdate.
ENGINE_REGISTER_COMPONENT(CameraFollow, 1000);

engine::Quaternion CameraFollow::DesiredRotation() const { return engine::Quaternion::Euler(pitch, yaw, 0.0f); }

namespace {

// Where the view's row at screen height `row` (0 bottom, 1 top) meets the
// floor, relative to the floor point under the focus, for a camera looking
// along +z: the row's z offset and its half width there. False when the row
// looks above the horizon.
bool RowOnFloor(float row, float pitchDeg, float distance, float focusHeight, float fovDeg, float aspect, float& z,
                float& halfWidth) {
    constexpr float kRad = 3.14159265f / 180.0f;
    const float p = pitchDeg * kRad, t = std::tan(0.5f * fovDeg * kRad), v = (2.0f * row - 1.0f) * t;
    const float height = focusHeight + distance * std::sin(p);
    const float down = std::sin(p) - v * std::cos(p);  // the ray's fall per unit along the view
    if (down <= 1e-4f) return false;
    const float s = height / down;
    z = -distance * std::cos(p) + s * (v * std::sin(p) + std::cos(p));
    halfWidth = s * t * aspect;
    return true;
}

// Half the width the view shows on the floor `dz` along z from the floor point under the focus.
float HalfWidthAt(float dz, float pitchDeg, float distance, float focusHeight, float fovDeg, float aspect) {
    constexpr float kRad = 3.14159265f / 180.0f;
    const float p = pitchDeg * kRad;
    const float height = focusHeight + distance * std::sin(p);
    const float depth = height * std::sin(p) + (dz + distance * std::cos(p)) * std::cos(p);
    return depth * std::tan(0.5f * fovDeg * kRad) * aspect;
}

constexpr float kTargetMargin = 0.9f;  // metres kept between the target and the picture's side

// `value` kept in [lo, hi]; `otherwise` when the range is empty.
float Keep(float value, float lo, float hi, float otherwise) {
    return lo <= hi ? std::clamp(value, lo, hi) : otherwise;
}

}  // namespace

engine::Vector3 CameraFollow::Focus(const engine::Vector3& targetPosition) const {
    return FocusAt(targetPosition, CurrentDistance(), nullptr);
}

engine::Vector3 CameraFollow::FocusAt(const engine::Vector3& targetPosition, float d, bool* targetPulls) const {
    if (targetPulls) *targetPulls = false;
    engine::Vector3 at = targetPosition;
    const engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera || camera->orthographic || std::abs(yaw) > 1e-3f || !(areaMin.x < areaMax.x && areaMin.y < areaMax.y))
        return at;
    const float aspect = camera->aspect();
    const float fov = camera->ToRenderCamera().VerticalFieldOfView(aspect);
    float nearZ = 0, nearHalf = 0, topZ = 0, topHalf = 0;
    if (!RowOnFloor(0.0f, pitch, d, focusHeight, fov, aspect, nearZ, nearHalf)) return at;
    const float nearest = areaMin.y - nearZ;
    if (!RowOnFloor(areaTopRow, pitch, d, focusHeight, fov, aspect, topZ, topHalf)) {
        at.z = nearest;
        return at;
    }
    at.z = Keep(at.z, nearest, areaMax.y - topZ, nearest);
    at.x = Keep(at.x, areaMin.x + topHalf, areaMax.x - topHalf, 0.5f * (areaMin.x + areaMax.x));
    // Whatever the walls ask, the target stays in the picture (the bottom rows are the narrowest).
    const float reach = HalfWidthAt(targetPosition.z - at.z, pitch, d, focusHeight, fov, aspect) - kTargetMargin;
    if (reach > 0) {
        const float framed = at.x;
        at.x = std::clamp(at.x, targetPosition.x - reach, targetPosition.x + reach);
        if (targetPulls) *targetPulls = at.x != framed;
    }
    return at;
}

float CameraFollow::WantedDistance(const engine::Vector3& targetPosition) const {
    if (cornerPullBack <= 0.0f) return distance;
    // The nearest of a few steps out at which the walls' framing holds the target too.
    constexpr int kSteps = 16;
    for (int i = 0; i < kSteps; ++i) {
        const float d = distance * (1.0f + cornerPullBack * static_cast<float>(i) / kSteps);
        bool pulls = false;
        FocusAt(targetPosition, d, &pulls);
        if (!pulls) return d;
    }
    return distance * (1.0f + cornerPullBack);
}

engine::Vector3 CameraFollow::DesiredPosition(const engine::Vector3& targetPosition) const {
    const engine::Vector3 focus = Focus(targetPosition) + engine::Vector3{0.0f, focusHeight, 0.0f};
    return focus - DesiredRotation() * engine::Vector3::forward() * CurrentDistance();
}

engine::Transform* CameraFollow::FindTarget() {
    if (!target) {
        if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) target = player->transform();
    }
    return target.get();
}

void CameraFollow::Snap() {
    engine::Transform* t = FindTarget();
    if (!t) return;
    currentDistance_ = WantedDistance(t->position());
    snapped_ = true;
    transform()->SetPositionAndRotation(DesiredPosition(t->position()), DesiredRotation());
}

void CameraFollow::LateUpdate() {
    engine::Transform* t = FindTarget();
    if (!t) return;
    if (!snapped_ || followSharpness <= 0.0f) {
        Snap();
        return;
    }
    const float dt = engine::Time::deltaTime();
    const float wanted = WantedDistance(t->position());
    currentDistance_ = zoomSharpness <= 0.0f ? wanted
                                             : currentDistance_ + (wanted - currentDistance_) *
                                                                      (1.0f - std::exp(-zoomSharpness * dt));
    const float blend = 1.0f - std::exp(-followSharpness * dt);
    const engine::Vector3 goal = DesiredPosition(t->position());
    transform()->SetPositionAndRotation(engine::Vector3::Lerp(transform()->position(), goal, blend), DesiredRotation());
}

void CameraFollow::Reflect(engine::Reflector& r) {
    r.Field("target", target);
    r.Field("distance", distance);
    r.Field("pitch", pitch);
    r.Field("yaw", yaw);
    r.Field("focusHeight", focusHeight);
    r.Field("followSharpness", followSharpness);
    r.Field("zoomSharpness", zoomSharpness);
    r.Field("areaMin", areaMin);
    r.Field("areaMax", areaMax);
    r.Field("areaTopRow", areaTopRow);
    r.Field("cornerPullBack", cornerPullBack);
}

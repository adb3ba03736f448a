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
bool RowOnFloor(float row, const CameraFollow::Framing& f, float distance, float focusHeight, float& z,
                float& halfWidth) {
    const float v = (2.0f * row - 1.0f) * f.tanHalfFov;
    const float height = focusHeight + distance * f.sinPitch;
    const float down = f.sinPitch - v * f.cosPitch;  // the ray's fall per unit along the view
    if (down <= 1e-4f) return false;
    const float s = height / down;
    z = -distance * f.cosPitch + s * (v * f.sinPitch + f.cosPitch);
    halfWidth = s * f.tanHalfFov * f.aspect;
    return true;
}

// Half the width the view shows on the floor `dz` along z from the floor point under the focus.
float HalfWidthAt(float dz, const CameraFollow::Framing& f, float distance, float focusHeight) {
    const float height = focusHeight + distance * f.sinPitch;
    const float depth = height * f.sinPitch + (dz + distance * f.cosPitch) * f.cosPitch;
    return depth * f.tanHalfFov * f.aspect;
}

constexpr float kTargetMargin = 0.9f;  // metres kept between the target and the picture's side

// `value` kept in [lo, hi]; `otherwise` when the range is empty.
float Keep(float value, float lo, float hi, float otherwise) {
    return lo <= hi ? std::clamp(value, lo, hi) : otherwise;
}

}  // namespace

CameraFollow::Framing CameraFollow::FramingNow() const {
    Framing f;
    const engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera || camera->orthographic || std::abs(yaw) > 1e-3f || !(areaMin.x < areaMax.x && areaMin.y < areaMax.y))
        return f;
    constexpr float kRad = 3.14159265f / 180.0f;
    f.frames = true;
    f.aspect = camera->aspect();
    const float fov = camera->ToRenderCamera().VerticalFieldOfView(f.aspect);
    const float p = pitch * kRad;
    f.sinPitch = std::sin(p);
    f.cosPitch = std::cos(p);
    f.tanHalfFov = std::tan(0.5f * fov * kRad);
    return f;
}

engine::Vector3 CameraFollow::Focus(const engine::Vector3& targetPosition) const {
    return FocusAt(targetPosition, CurrentDistance(), FramingNow(), nullptr);
}

engine::Vector3 CameraFollow::FocusAt(const engine::Vector3& targetPosition, float d, const Framing& f,
                                      bool* targetPulls) const {
    if (targetPulls) *targetPulls = false;
    engine::Vector3 at = targetPosition;
    if (!f.frames) return at;
    float nearZ = 0, nearHalf = 0, topZ = 0, topHalf = 0;
    if (!RowOnFloor(0.0f, f, d, focusHeight, nearZ, nearHalf)) return at;
    const float nearest = areaMin.y - nearZ;
    if (!RowOnFloor(areaTopRow, f, d, focusHeight, topZ, topHalf)) {
        at.z = nearest;
        return at;
    }
    at.z = Keep(at.z, nearest, areaMax.y - topZ, nearest);
    at.x = Keep(at.x, areaMin.x + topHalf, areaMax.x - topHalf, 0.5f * (areaMin.x + areaMax.x));
    // Whatever the walls ask, the target stays in the picture (the bottom rows are the narrowest).
    const float reach = HalfWidthAt(targetPosition.z - at.z, f, d, focusHeight) - kTargetMargin;
    if (reach > 0) {
        const float framed = at.x;
        at.x = std::clamp(at.x, targetPosition.x - reach, targetPosition.x + reach);
        if (targetPulls) *targetPulls = at.x != framed;
    }
    return at;
}

float CameraFollow::WantedDistance(const engine::Vector3& targetPosition, const Framing& f) const {
    if (cornerPullBack <= 0.0f) return distance;
    // The nearest of a few steps out at which the walls' framing holds the target too.
    constexpr int kSteps = 16;
    for (int i = 0; i < kSteps; ++i) {
        const float d = distance * (1.0f + cornerPullBack * static_cast<float>(i) / kSteps);
        bool pulls = false;
        FocusAt(targetPosition, d, f, &pulls);
        if (!pulls) return d;
    }
    return distance * (1.0f + cornerPullBack);
}

engine::Vector3 CameraFollow::DesiredPosition(const engine::Vector3& targetPosition) const {
    return DesiredPosition(targetPosition, FramingNow());
}

engine::Vector3 CameraFollow::DesiredPosition(const engine::Vector3& targetPosition, const Framing& f) const {
    const engine::Vector3 focus =
        FocusAt(targetPosition, CurrentDistance(), f, nullptr) + engine::Vector3{0.0f, focusHeight, 0.0f};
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
    const Framing f = FramingNow();
    currentDistance_ = WantedDistance(t->position(), f);
    snapped_ = true;
    transform()->SetPositionAndRotation(DesiredPosition(t->position(), f), DesiredRotation());
}

void CameraFollow::LateUpdate() {
    engine::Transform* t = FindTarget();
    if (!t) return;
    if (!snapped_ || followSharpness <= 0.0f) {
        Snap();
        return;
    }
    const float dt = engine::Time::deltaTime();
    const Framing f = FramingNow();  // read once: the camera and the screen stay put within the frame
    const float wanted = WantedDistance(t->position(), f);
    currentDistance_ = zoomSharpness <= 0.0f ? wanted
                                             : currentDistance_ + (wanted - currentDistance_) *
                                                                      (1.0f - std::exp(-zoomSharpness * dt));
    const float blend = 1.0f - std::exp(-followSharpness * dt);
    const engine::Vector3 goal = DesiredPosition(t->position(), f);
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

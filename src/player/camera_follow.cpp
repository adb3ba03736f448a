/*
 * Places the camera in LateUpdate from the target's position and the angle and distance settings.
 * The first frame with a target goes through Snap; later frames ease currentDistance_ first and
 * then the position, and both paths take their goal from DesiredPosition. Without a target the
 * camera stays where it is.
 */
#include "player/camera_follow.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

// After the movers (which move in Update) and everything else's LateUpdate.
ENGINE_REGISTER_COMPONENT(CameraFollow, 1000);

engine::Quaternion CameraFollow::DesiredRotation() const { return engine::Quaternion::Euler(pitch, yaw, 0.0f); }

engine::Vector3 CameraFollow::DesiredPosition(const engine::Vector3& targetPosition) const {
    const engine::Vector3 focus = targetPosition + engine::Vector3{0.0f, focusHeight, 0.0f};
    // Steps back from the focus along the view direction. With the defaults (pitch 52, distance
    // 20, focusHeight 1) the camera stands about 16.8 above the target's feet and 12.3 behind.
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
    currentDistance_ = distance;
    snapped_ = true;
    transform()->SetPositionAndRotation(DesiredPosition(t->position()), DesiredRotation());
}

void CameraFollow::LateUpdate() {
    engine::Transform* t = FindTarget();
    if (!t) return;
    // With easing off, Snap runs each frame and takes distance at once too, whatever zoomSharpness
    // says.
    if (!snapped_ || followSharpness <= 0.0f) {
        Snap();
        return;
    }
    const float dt = engine::Time::deltaTime();
    currentDistance_ = zoomSharpness <= 0.0f ? distance
                                             : currentDistance_ + (distance - currentDistance_) *
                                                                      (1.0f - std::exp(-zoomSharpness * dt));
    // At sharpness 6 and dt 1/60 this is about 0.095; at time scale 0 it is 0 and the position
    // holds.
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
}

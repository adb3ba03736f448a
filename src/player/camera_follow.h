// CameraFollow: keeps its object (the main camera) at a fixed angled offset
// from a target (the player) and eases after it as the target walks.
//
// The camera looks down at `pitch` degrees from behind and above, turned by
// `yaw` about the vertical, at the point `focusHeight` above the target's
// feet from `distance` away. The first frame it has a target it jumps there;
// after that it closes the gap by the fraction 1 - e^(-followSharpness x dt)
// each frame, which eases the same at any frame rate. Without a `target` it
// follows the active object tagged "Player" (looked for until one exists).
//
// `distance` may change while playing (the shop's view pulls back as it
// grows): the camera's own distance eases to it at `zoomSharpness` the same
// way, so the view never jumps; the first frame takes it as it is.
//
// Framing: with an area set (`areaMin` < `areaMax`, floor x and z, the
// walls' inside) the point looked at is the target's, moved just enough
// that the view keeps to the area: the bottom edge of the picture no lower
// than the area's near side, and its row at `areaTopRow` (screen height, 0
// the bottom, 1 the top) neither further than the far side nor wider than
// the area either side (the rows below it are narrower, so they keep to it
// too); the target itself always stays in the picture, a little in from
// its side, even where the bottom rows are too narrow for the walls. Where
// the view is deeper than the area the near side stays on the bottom edge
// (beyond the far side is the street the customers come along); where it is
// wider, the area is centred. The picture's shape comes from the Camera on
// the same object and the screen.
//
// Where keeping the target in the picture would pull the view off that
// framing (a back corner, on the narrow bottom rows: the far side's
// stations would leave the picture), the view pulls back, by at most
// `cornerPullBack` of `distance`, as far as the framing then holds the
// target too; it eases there and back like any change of distance.
#pragma once
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref_type.h"

namespace engine {
class Transform;
}

class CameraFollow : public engine::Component {
    ENGINE_COMPONENT(CameraFollow)

    // Settings.
    engine::Ref<engine::Transform> target;
    float distance = 20.0f;
    float pitch = 52.0f;  // degrees below the horizon
    float yaw = 0.0f;     // degrees; 0 looks along +z
    float focusHeight = 1.0f;
    float followSharpness = 6.0f;  // per second; 0 or less: no easing, stays locked on
    float zoomSharpness = 1.5f;    // per second; 0 or less: a new distance is taken at once
    engine::Vector2 areaMin{};     // (x, z); no framing unless below areaMax on both
    engine::Vector2 areaMax{};
    float areaTopRow = 0.8f;
    float cornerPullBack = 0.0f;  // share of `distance`; 0: never

    // The floor point looked at for a target standing at `targetPosition`.
    engine::Vector3 Focus(const engine::Vector3& targetPosition) const;

    // Where the camera wants to be for a target standing at `targetPosition`.
    engine::Vector3 DesiredPosition(const engine::Vector3& targetPosition) const;
    engine::Quaternion DesiredRotation() const;
    // The distance the camera stands at now, on its way to `distance` (or more, in a corner).
    float CurrentDistance() const { return snapped_ ? currentDistance_ : distance; }
    // Jumps to the desired place at once.
    void Snap();

    void LateUpdate() override;
    void Reflect(engine::Reflector& r) override;

    // What the walls' framing reads of the camera and the screen; `frames`
    // false when there is no framing (no camera, orthographic, turned, no area).
    struct Framing {
        bool frames = false;
        float aspect = 1.0f, sinPitch = 0.0f, cosPitch = 1.0f, tanHalfFov = 0.0f;
    };

private:
    Framing FramingNow() const;
    engine::Vector3 DesiredPosition(const engine::Vector3& targetPosition, const Framing& f) const;
    engine::Transform* FindTarget();
    // Focus at camera distance `d`; `targetPulls`: keeping the target in moved it off the walls' framing.
    engine::Vector3 FocusAt(const engine::Vector3& targetPosition, float d, const Framing& f, bool* targetPulls) const;
    // `distance`, or more where the target pulls the view off its framing.
    float WantedDistance(const engine::Vector3& targetPosition, const Framing& f) const;
    bool snapped_ = false;
    float currentDistance_ = 0.0f;
};

// Tweens of the current World bound to Transforms: what game code calls.
//
//   Tweens::Jump(tf, des, jumpPower, 1, jumpTime).SetEase(ease).OnComplete([...] { ... });
//
// Every tween made here writes to its Transform only while that object lives:
// once the object is destroyed (or queued for destruction) the tween dies
// silently, without its completion. SetLink binds it to another object too.
// Each tween's key is its Transform, for Kill / Complete / IsTweening.
// A null Transform, or no running World, gives an error line and an inert handle.
#pragma once
#include <functional>

#include "platform/math.h"
#include "platform/tween/tween.h"

namespace engine {

class Transform;
class TweenManager;

namespace Tweens {

// The current World's tween runner (nullptr when no World runs).
TweenManager* Manager();

Tween Move(Transform* t, const Vector3& end, float duration);       // world position
Tween LocalMove(Transform* t, const Vector3& end, float duration);  // in the parent's space
// One axis (0 = x, 1 = y, 2 = z) of the world or local position.
Tween MoveAxis(Transform* t, int axis, float end, float duration);
Tween LocalMoveAxis(Transform* t, int axis, float end, float duration);
// Hops to a world (or local) end point, peaking `height` above the straight line.
Tween Jump(Transform* t, const Vector3& end, float height, int jumps, float duration);
Tween LocalJump(Transform* t, const Vector3& end, float height, int jumps, float duration);
// Towards a world point read at every step (a moving carrier).
Tween Jump(Transform* t, std::function<Vector3()> end, float height, int jumps, float duration);
// Shortest-path turns to a world / local orientation (Euler degrees or a quaternion).
Tween Rotate(Transform* t, const Vector3& eulerEnd, float duration);
Tween Rotate(Transform* t, const Quaternion& end, float duration);
Tween LocalRotate(Transform* t, const Vector3& eulerEnd, float duration);
Tween LocalRotate(Transform* t, const Quaternion& end, float duration);
// Turns by Euler degrees from where it starts, about world or own axes, the
// full angle (360 goes all round): for spinning.
Tween RotateBy(Transform* t, const Vector3& eulerDelta, float duration, AxisSpace space = AxisSpace::World);
Tween Scale(Transform* t, const Vector3& end, float duration);  // local scale
Tween Scale(Transform* t, float end, float duration);
// Shakes of the local position / local scale / local rotation that come back to the start.
Tween PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchRotation(Transform* t, const Vector3& punchEuler, float duration, int vibrato = 10, float elasticity = 1.0f);

// Value tweens over a getter / setter (link them to an object with SetLink).
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& end, float duration);
Tween To(std::function<Color()> get, std::function<void(Color)> set, const Color& end, float duration);

// Commands on every tween made for `t` here; return how many.
int Kill(Transform* t, bool complete = false);
int Complete(Transform* t);
bool IsTweening(Transform* t);

}  // namespace Tweens
}  // namespace engine

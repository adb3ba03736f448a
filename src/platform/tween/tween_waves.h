// The pure maths of the tween shapes that are not easings: a punch's damped
// swing and a jump's hops. Like the easing functions (ease.h), they map
// progress to a value with no state, so they test directly.
#pragma once

namespace engine::tween_waves {

// Damped swing for punches at normalised time t: `vibrato` half-swings that
// die out by t = 1 (0 at and outside both ends); swings back past the start
// are scaled by `elasticity`.
float PunchWave(float t, float vibrato, float elasticity);

// Height above the straight line of a hop sequence at progress e (clamped to
// [0, 1]): `hops` parabolic hops that touch the line at each end and peak at
// `height` in the middle.
float HopHeight(float e, float height, float hops);

}  // namespace engine::tween_waves

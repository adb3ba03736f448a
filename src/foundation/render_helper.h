// Drawing-side maths: points on a throw arc, points on a circle, colour texts.
#pragma once
#include <string>
#include <vector>

#include "platform/math.h"

namespace KX {

class RenderHelper {
public:
    // Point of a parabolic arc from start towards end at `time` of `maxTime`,
    // relative to the start (the start itself is not added): along the
    // start-end direction by d x time / maxTime, up by 0 at both ends and
    // `height` in the middle. Equal start and end give a vertical arc; a
    // maxTime of 0 or less gives the end of the arc.
    static engine::Vector3 GetProPosition(const engine::Vector3& start, const engine::Vector3& end, float height,
                                          float maxTime, float time);
    // Points around `centre` in the xz plane every `stepRadians` from angle 0
    // while below 2 pi, then the first point again. A step that is not
    // positive logs an error and gives no points.
    static std::vector<engine::Vector3> GetCirclePointsAroundPos(const engine::Vector3& centre, float radius,
                                                                 float stepRadians);
    // "#rrggbb", lower-case; channels x 255, truncated, clamped to 0..255; alpha ignored.
    static std::string ToHexColor(const engine::Color& colour);
};

}  // namespace KX

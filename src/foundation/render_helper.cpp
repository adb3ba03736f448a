/*
 * Stateless drawing maths that computes arc points, closed rings of points and hex colour texts
 * from the arguments alone.
 */
#include "foundation/render_helper.h"

#include <cmath>

#include <fmt/format.h>

#include "foundation/debugger.h"

namespace KX {

using engine::Vector3;

Vector3 RenderHelper::GetProPosition(const Vector3& start, const Vector3& end, float height, float maxTime,
                                     float time) {
    float d = Vector3::Distance(start, end);
    float u = maxTime > 0 ? time / maxTime : 1.0f;  // share of the way
    float x = d * u;
    Vector3 along = (end - start).normalized() * x;
    // (x - d/2)^2 / (d/2)^2 written with u, so that d = 0 stays defined.
    float k = 2.0f * u - 1.0f;
    // With height 4, u = 0.25 gives k = -0.5 and up = 4 - 0.25 * 4 = 3, while u = 0.5 gives k = 0
    // and the full 4.
    float up = height - k * k * height;
    return along + Vector3::up() * up;
}

std::vector<Vector3> RenderHelper::GetCirclePointsAroundPos(const Vector3& centre, float radius, float stepRadians) {
    std::vector<Vector3> points;
    // Negated so that NaN is refused too; a step of zero would keep the loop below from ever
    // ending.
    if (!(stepRadians > 0)) {
        Debugger::LogError("[Korvo] GetCirclePointsAroundPos needs a positive step, got {0}", stepRadians);
        return points;
    }
    for (float a = 0; a < 6.2831855f; a += stepRadians)
        points.emplace_back(centre.x + std::cos(a) * radius, centre.y, centre.z + std::sin(a) * radius);
    if (!points.empty()) points.push_back(points.front());
    return points;
}

std::string RenderHelper::ToHexColor(const engine::Color& colour) {
    auto channel = [](float v) {
        // Truncation, not rounding: 0.5 becomes 127.5, then 127, written as 7f.
        float scaled = v * 255.0f;
        if (!(scaled > 0)) return 0;  // NaN too
        if (scaled >= 255.0f) return 255;
        return static_cast<int>(scaled);
    };
    return fmt::format("#{:02x}{:02x}{:02x}", channel(colour.r), channel(colour.g), channel(colour.b));
}

}  // namespace KX

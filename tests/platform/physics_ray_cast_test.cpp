/*
 * Checks a ray against a single shape, with no world involved. One table runs rays at a box, a
 * turned box, a sphere and an upright capsule; the loop compares hit or miss first, then distance,
 * normal and hit point. The rows also settle the edge rules: a ray that starts inside a box or
 * sphere misses it, a grazing ray hits, and a zero direction misses.
 */
#include <gtest/gtest.h>

#include "platform/physics/ray_cast.h"

using namespace engine;

namespace {

struct RayCase {
    const char* name;
    Ray ray;
    Shape shape;
    float maxDistance;
    bool hit;
    // Measured in world units, whatever the length of the ray's direction. Rows that expect a miss
    // leave this and the normal unchecked.
    float distance;
    Vector3 normal;
};

}  // namespace

TEST(PhysicsRaycast, TableOfRays) {
    const Shape box = Shape::Of(BoxShape{{0, 0, 5}, {1, 1, 1}, Quaternion::identity()});
    // Turned by 45 degrees, the box shows an edge to the ray at z = 5 - 1.414. At x = 0.3 the
    // slanted face lies 0.3 further back, which gives the 5.3 - sqrt(2) in its row.
    const Shape turned = Shape::Of(BoxShape{{0, 0, 5}, {1, 1, 1}, Quaternion::AngleAxis(45, Vector3::up())});
    const Shape ball = Shape::Of(SphereShape{{0, 0, 5}, 1});
    // The core runs from y = -1 to 1 and the radius adds 0.5 at each end, so the top is at y =
    // 1.5: a ray from y = 9 travels 7.5, and one at y = 1.6 passes over.
    const Shape pill = Shape::Of(CapsuleShape{{0, -1, 5}, {0, 1, 5}, 0.5f});
    // Both components of a unit normal at 45 degrees, about 0.707.
    const float s2 = std::sqrt(0.5f);
    const RayCase cases[] = {
        {"box face ahead", {{0, 0, 0}, {0, 0, 1}}, box, 100, true, 4, {0, 0, -1}},
        {"unnormalised direction", {{0, 0, 0}, {0, 0, 7}}, box, 100, true, 4, {0, 0, -1}},
        {"box from above", {{0.5f, 9, 5}, {0, -1, 0}}, box, 100, true, 8, {0, 1, 0}},
        {"box beyond max distance", {{0, 0, 0}, {0, 0, 1}}, box, 3.9f, false, 0, {}},
        {"box passed by", {{1.01f, 0, 0}, {0, 0, 1}}, box, 100, false, 0, {}},
        {"box behind the origin", {{0, 0, 0}, {0, 0, -1}}, box, 100, false, 0, {}},
        {"starting inside the box", {{0, 0, 5}, {0, 0, 1}}, box, 100, false, 0, {}},
        {"turned box hits a slanted face", {{0.3f, 0, 0}, {0, 0, 1}}, turned, 100, true, 5.3f - std::sqrt(2.0f), {s2, 0, -s2}},
        {"sphere ahead", {{0, 0, 0}, {0, 0, 1}}, ball, 100, true, 4, {0, 0, -1}},
        {"sphere grazed", {{0, 1, 0}, {0, 0, 1}}, ball, 100, true, 5, {0, 1, 0}},
        {"sphere missed", {{0, 1.01f, 0}, {0, 0, 1}}, ball, 100, false, 0, {}},
        {"starting inside the sphere", {{0, 0, 5}, {1, 0, 0}}, ball, 100, false, 0, {}},
        {"capsule side", {{0, 0.5f, 0}, {0, 0, 1}}, pill, 100, true, 4.5f, {0, 0, -1}},
        {"capsule top cap", {{0, 9, 5}, {0, -1, 0}}, pill, 100, true, 7.5f, {0, 1, 0}},
        {"capsule missed above the cap", {{0, 1.6f, 0}, {0, 0, 1}}, pill, 100, false, 0, {}},
        {"zero direction", {{0, 0, 0}, {0, 0, 0}}, box, 100, false, 0, {}},
    };
    for (const RayCase& c : cases) {
        RaycastHit hit;
        bool got = Raycast(c.ray, c.shape, c.maxDistance, &hit);
        ASSERT_EQ(got, c.hit) << c.name;
        if (!c.hit) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f) << c.name;
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f) << c.name;
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f) << c.name;
        // The direction is normalised first, otherwise the row with direction (0, 0, 7) would
        // expect a point at z = 28 instead of 4.
        Vector3 expectPoint = c.ray.origin + c.ray.direction.normalized() * c.distance;
        EXPECT_NEAR((hit.point - expectPoint).magnitude(), 0.0f, 1e-4f) << c.name;
    }
    // The hit record is optional: a caller who needs just yes or no may pass null.
    EXPECT_TRUE(Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, box, 100, nullptr));
}

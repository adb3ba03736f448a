#include "platform/physics/shape.h"

namespace engine {

Vector3 BoxShape::Axis(int i) const {
    Vector3 local{};
    local[i] = 1.0f;
    return rotation * local;
}

bool BoxShape::IsAxisAligned() const {
    return std::fabs(rotation.x) < 1e-6f && std::fabs(rotation.y) < 1e-6f && std::fabs(rotation.z) < 1e-6f;
}

Shape Shape::Translated(const Vector3& delta) const {
    Shape s = *this;
    s.box.center += delta;
    s.sphere.center += delta;
    s.capsule.p0 += delta;
    s.capsule.p1 += delta;
    return s;
}

static Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

void BoxShape::Axes(Vector3 out[3]) const {
    // `rotation * unit axis` expanded with the zero terms dropped: the same sums in the same order.
    const float ux = rotation.x, uy = rotation.y, uz = rotation.z, w = rotation.w;
    {
        const float ty = uz * 2.0f, tz = -uy * 2.0f;  // t = 2 (u x right)
        out[0] = {1.0f + (uy * tz - uz * ty), ty * w - ux * tz, tz * w + ux * ty};
    }
    {
        const float tx = -uz * 2.0f, tz = ux * 2.0f;  // t = 2 (u x up)
        out[1] = {tx * w + uy * tz, 1.0f + (uz * tx - ux * tz), tz * w - uy * tx};
    }
    {
        const float tx = uy * 2.0f, ty = -ux * 2.0f;  // t = 2 (u x forward)
        out[2] = {tx * w - uz * ty, ty * w + uz * tx, 1.0f + (ux * ty - uy * tx)};
    }
}

Bounds ShapeBounds(const BoxShape& b) {
    // Extent along each world axis is the sum of the projections of the three box axes; the signs of
    // zeros that Axes may differ in are dropped by the absolute values. This runs for every moved or
    // spinning box every step.
    Vector3 a[3];
    b.Axes(a);
    const Vector3 h = Abs(b.halfExtents);
    Bounds out;
    out.center = b.center;
    out.extents = Abs(a[0]) * h.x + Abs(a[1]) * h.y + Abs(a[2]) * h.z;
    return out;
}

Bounds ShapeBounds(const SphereShape& s) {
    Bounds out;
    out.center = s.center;
    float r = std::fabs(s.radius);
    out.extents = {r, r, r};
    return out;
}

Bounds ShapeBounds(const CapsuleShape& c) {
    float r = std::fabs(c.radius);
    Vector3 rr{r, r, r};
    Bounds out;
    out.SetMinMax(Vector3::Min(c.p0, c.p1) - rr, Vector3::Max(c.p0, c.p1) + rr);
    return out;
}

Bounds ShapeBounds(const Shape& s) {
    switch (s.kind) {
        case ShapeKind::Box: return ShapeBounds(s.box);
        case ShapeKind::Sphere: return ShapeBounds(s.sphere);
        case ShapeKind::Capsule: return ShapeBounds(s.capsule);
    }
    return {};
}

CapsuleShape MakeCapsule(const Vector3& center, float height, float radius, const Vector3& axis) {
    CapsuleShape c;
    c.radius = std::fabs(radius);
    float half = std::max(0.0f, std::fabs(height) * 0.5f - c.radius);
    Vector3 dir = axis.normalized();
    c.p0 = center - dir * half;
    c.p1 = center + dir * half;
    return c;
}

}  // namespace engine

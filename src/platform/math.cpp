/*
 * Supplies the rotation, colour and matrix arithmetic that is too long for the header. Quaternions
 * are stored x, y, z, w, and Euler angles are in degrees, applied z first, then x, then y.
 * Matrices are stored column by column and multiply column vectors, so in a product the right-hand
 * matrix acts first and the translation sits in elements 12 to 14. View is built from TRS and
 * inverse, and the projections expect its result, with the camera looking along -z. Degenerate
 * input mostly gets a fallback value instead of an error.
 */
#include "platform/math.h"

#include <cstdio>
#include <cstring>

namespace engine {

// Reads the angles from the entries of the equivalent rotation matrix. Each lands in 0 to 360, so
// a turn of -30 about x comes back as 330.
Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    Quaternion q = normalized();
    float sinx = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // Within about 0.26 degrees of straight up or down, y and z turn about the same axis and can't
    // be told apart. The branch also keeps asin away from arguments that rounding has pushed past
    // 1.
    if (std::fabs(sinx) >= 0.99999f) {
        ex = std::copysign(Mathf::PI / 2, sinx);
        ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        // All the turn goes into y: Euler (90, 50, 20) comes back as (90, 30, 0), which is the
        // same rotation.
        ez = 0;
        // Gimbal lock: fold z into y.
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    } else {
        ex = std::asin(sinx);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        // fmod keeps the sign, so negative angles are lifted by a full turn. A tiny negative angle
        // would then end up at almost 360, and the next line makes it 0.
        if (d < 0) d += 360.0f;
        if (d >= 360.0f - 1e-4f) d = 0;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

// Builds three perpendicular axes from the direction and the hint, then converts them to a
// quaternion. The hint needn't be perpendicular to forward: it only fixes the roll, and the real
// up axis is computed from the other two.
Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upHint) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-12f) return identity();
    Vector3 r = Vector3::Cross(upHint, f);
    // The cross product vanishes when the hint is parallel to the view direction. World forward
    // then replaces the hint, and if that is parallel too, the right axis is used directly.
    if (r.sqrMagnitude() < 1e-12f) r = Vector3::Cross(Vector3::forward(), f);
    if (r.sqrMagnitude() < 1e-12f) r = Vector3::right();
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f -> quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component that is safely away from zero, because the other
    // three are divided by it. No rotation has trace 3, so s = 4 and w = 1. A half turn about x
    // has trace -1 and would divide by zero here; the next branch gives s = 4 and x = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// t is not clamped, so values outside 0..1 continue the turn beyond either end.
Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float d = Dot(a, b);
    if (d < 0) {  // short way round
        // A quaternion and its negative are the same rotation; flipping one picks the shorter arc.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For rotations less than about 3.6 degrees apart the sine below gets close to zero, so a
    // straight blend, normalised afterwards, is used instead.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float th = std::acos(std::min(d, 1.0f));
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Turns the step into a fraction of the whole angle: 30 degrees of a 90 degree turn is t = 1/3.
// The cap at 1 stops it at the target, and equal rotations return early to avoid dividing by zero.
// A negative step is not capped and turns away from the target.
Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Color Color::FromHex(const char* hex) {
    if (!hex) return white();
    if (*hex == '#') ++hex;
    size_t n = std::strlen(hex);
    unsigned v = 0;
    if ((n != 6 && n != 8) || std::sscanf(hex, "%x", &v) != 1) return white();
    // Six digits get an opaque alpha so both lengths share the unpacking: "#336699" becomes
    // 0x336699FF, which is (0.2, 0.4, 0.6, 1).
    if (n == 6) v = (v << 8) | 0xFF;
    return {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f};
}

// Red goes in the lowest byte, the reverse of the order in FromHex: opaque blue is 0xFFFF0000.
// Adding 0.5 rounds to nearest, so 0.5 gives 128.
uint32_t Color::ToRGBA32() const {
    auto c = [](float f) { return static_cast<uint32_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); };
    return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
            r.at(rr, c) = s;
        }
    return r;
}

// Does the full divide by w, as projection matrices need. MultiplyPoint3x4 leaves the last row out
// and is right only where that row is 0, 0, 0, 1.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // Keeps a point on the camera plane from dividing by zero; the result is very large instead.
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    return {x / w, y / w, z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column, as suits directions and offsets.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Works out the matrix of cofactors, already transposed, and divides it by the determinant.
Matrix4x4 Matrix4x4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses four cofactors computed above instead of expanding the determinant afresh.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A matrix that can't be inverted gives a default Matrix4x4. The limit is absolute, so a
    // uniform scale of 1e-7, with determinant 1e-21, also counts as one.
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

// The columns are the scaled and rotated axes, so a point is scaled, then rotated, then moved:
// with scale 2, no rotation and t = (5, 0, 0), the point (1, 0, 0) goes to (7, 0, 0).
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Vector3 cx = q * Vector3{s.x, 0, 0}, cy = q * Vector3{0, s.y, 0}, cz = q * Vector3{0, 0, s.z};
    Matrix4x4 r;
    r.m[0] = cx.x; r.m[1] = cx.y; r.m[2] = cx.z; r.m[3] = 0;
    r.m[4] = cy.x; r.m[5] = cy.y; r.m[6] = cy.z; r.m[7] = 0;
    r.m[8] = cz.x; r.m[9] = cz.y; r.m[10] = cz.z; r.m[11] = 0;
    r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
    return r;
}

// fovY is the full vertical angle in degrees. Depth -n maps to -1 and -f to 1 after the divide:
// with n = 1 and f = 3, z = -3 gives 3 / 3 = 1. aspect must not be zero, and n and f must differ.
Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    // The default matrix is not all zeros, and here the last element has to be 0 so that w becomes
    // -z.
    for (float& v : r.m) v = 0;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = -(f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    r.at(3, 2) = -1.0f;
    return r;
}

// Scales and shifts each range onto -1..1: with l = 0 and rt = 800, x = 200 gives -0.5. Opposite
// bounds must differ. Unlike Perspective it keeps the default last row, so w stays 1.
Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r;
    r.at(0, 0) = 2.0f / (rt - l);
    r.at(1, 1) = 2.0f / (t - b);
    r.at(2, 2) = -2.0f / (f - n);
    r.at(0, 3) = -(rt + l) / (rt - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::View(const Vector3& eye, const Quaternion& rot) {
    // World to camera, then flip z: the camera looks along +z in the world, GL looks along -z.
    Matrix4x4 camToWorld = TRS(eye, rot, Vector3::one());
    Matrix4x4 flip;
    flip.at(2, 2) = -1.0f;
    // The flip stands on the left so that it acts after the move into camera space: a point 5
    // units ahead ends at z = -5.
    return flip * camToWorld.inverse();
}

}  // namespace engine

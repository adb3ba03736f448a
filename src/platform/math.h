// Vector, quaternion, colour, matrix and bounds types of the engine.
// Left-handed world: +x right, +y up, +z forward. Angles in degrees at the API.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive normal float, far below the rounding of ordinary numbers: 1.0f + Epsilon
// is still 1.0f. It is no tolerance for comparing results; Approximately has its own.
inline constexpr float Epsilon = 1.17549435e-38f;
// The upper bound is applied first and the lower one last, so if lo is greater than hi the result
// is lo. A NaN fails both comparisons and comes out as hi.
inline float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Returns target itself once it is within reach, so repeated calls end exactly there instead of
// swinging around it: from 0 to 1 with maxDelta 0.3 gives 0.3, 0.6, 0.9, then 1. A negative
// maxDelta moves away from the target.
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// The tolerance is relative for magnitudes above 1 and a fixed 1e-6 below that. At 1000 it is
// 0.001, so 1000 and 1000.0005 match; near zero the fixed part keeps the tolerance from shrinking
// to nothing.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Shortest signed difference between two angles in degrees, in [-180, 180).
inline float DeltaAngle(float current, float target) {
    // fmod keeps the sign of its first argument and stays within 360 either way, so a single
    // correction is enough. From 350 to 10 it gives -340, which becomes 20; a difference of
    // exactly 180 becomes -180.
    float d = std::fmod(target - current, 360.0f);
    if (d < -180.0f) d += 360.0f;
    if (d >= 180.0f) d -= 360.0f;
    return d;
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root; compare it with a squared distance.
    float sqrMagnitude() const { return x * x + y * y; }
    // Vectors no longer than 1e-5 give the zero vector instead of a division by almost nothing, so
    // the result is not certain to have length 1.
    Vector2 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector2{}; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    // Shortens without turning: (3, 4) with max 2.5 has length 5 and becomes (1.5, 2). The m > 0
    // test prevents a division by zero when max is negative and v is zero.
    static Vector2 ClampMagnitude(Vector2 v, float max) {
        float m = v.magnitude();
        return m > max && m > 0 ? v * (max / m) : v;
    }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const Vector3&) const = default;
    // There is no range check: an index other than 0 or 1 means z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector3{}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: right x up gives forward, up x right gives back.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(const Vector3& a, const Vector3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vector3 Max(const Vector3& a, const Vector3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    // The test for m == 0 matters when maxDelta is negative: it stops the division by the length
    // when cur is already at target.
    static Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.magnitude();
        if (m <= maxDelta || m == 0.0f) return target;
        return cur + d / m * maxDelta;
    }
    static Vector3 ClampMagnitude(const Vector3& v, float max) {
        float m = v.magnitude();
        return m > max && m > 0 ? v * (max / m) : v;
    }
    // Dividing by the squared length of n means n need not be a unit vector. For v = (1, 3, 0) and
    // n = (0, 2, 0) the factor is 6 / 4 = 1.5, which removes (0, 3, 0) and leaves (1, 0, 0). An
    // almost zero normal defines no plane, so v comes back unchanged.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
        float sq = n.sqrMagnitude();
        return sq < 1e-12f ? v : v - n * (Dot(v, n) / sq);
    }
    // Unsigned angle between two vectors, degrees.
    static float Angle(const Vector3& a, const Vector3& b) {
        // One root of the product gives both lengths multiplied. A zero vector has no direction
        // and yields 0 degrees; the clamp below keeps rounding from pushing the cosine past 1,
        // where acos returns NaN.
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
};
inline Vector3 operator*(float s, const Vector3& v) { return v * s; }

struct Quaternion {
    // The defaults form the identity rotation, not a zero quaternion.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    bool operator==(const Quaternion&) const = default;

    // The right operand acts first: (a * b) * v equals a * (b * v). Swapping the operands in
    // general gives another rotation.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(const Vector3& v) const {
        // v' = q v q^-1, expanded.
        Vector3 u{x, y, z};
        // Holds for unit quaternions only. For 90 degrees about up, u is (0, 0.707, 0) and w is
        // 0.707; forward gives t = (1.414, 0, 0), and the sum (0, 0, 1) + (1, 0, 0) + (0, 0, -1)
        // is right.
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // A quaternion of almost no length holds no rotation, so identity stands in for it.
    Quaternion normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : identity();
    }
    // Negating the vector part inverts the rotation without a division, which is exact only at
    // length 1; normalize first if the value may have drifted.
    Quaternion inverse() const { return {-x, -y, -z, w}; }  // unit quaternions

    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // The axis may have any length above 1e-5, since it is normalized here; a shorter one becomes
    // zero and leaves only the w part. The angle is halved because rotating a vector applies the
    // quaternion twice.
    static Quaternion AngleAxis(float degrees, const Vector3& axis) {
        Vector3 n = axis.normalized();
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation order z, then x, then y (about world axes), as game engines of our kind do.
    static Quaternion Euler(float ex, float ey, float ez) {
        // Read the product from the right, as the last factor acts first. A positive ex tips
        // forward downwards: Euler(90, 0, 0) turns (0, 0, 1) into (0, -1, 0).
        return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
    }
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    Vector3 eulerAngles() const;
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static float Angle(const Quaternion& a, const Quaternion& b) {
        // q and -q are the same rotation, so the sign of the dot product is dropped. It is the
        // cosine of half the angle, hence the doubling below: 0.707 gives 45, so 90 degrees. The
        // cutoff near 1 reports angles under about 0.16 degrees as 0.
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // The colour channels are zero too, so blending from here to white passes through
    // half-transparent grey (0.5, 0.5, 0.5, 0.5), not half-transparent white.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // "#rrggbb" or "#rrggbbaa"; returns white on bad input.
    static Color FromHex(const char* hex);
    uint32_t ToRGBA32() const;  // packed as ImGui expects (ABGR in memory)
};

// Column-major 4x4 matrix (m[col*4+row]), as OpenGL takes it.
struct Matrix4x4 {
    // A new matrix is the identity, which Identity() relies on.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4x4 Identity() { return {}; }
    // Columns lie one after another, so at(0, 3) is m[12] and not m[3]. The indices are not
    // checked.
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(const Vector3& p) const;   // with perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;
    Matrix4x4 inverse() const;
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at `eye` looking along +z of `rot` (left-handed world, GL clip space).
    static Matrix4x4 View(const Vector3& eye, const Quaternion& rot);
};

// Axis-aligned box. Intersection counts touching faces as overlap.
struct Bounds {
    // A default box is a single point at the origin. Growing one with Encapsulate therefore keeps
    // the origin inside; start from the first point instead.
    Vector3 center;
    Vector3 extents;  // half size
    Bounds() = default;
    // Takes the full size but stores half of it.
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // mn must not exceed mx on an axis: corners are not sorted, and negative extents make Contains
    // false for each point.
    void SetMinMax(const Vector3& mn, const Vector3& mx) { center = (mn + mx) * 0.5f; extents = (mx - mn) * 0.5f; }
    bool Intersects(const Bounds& o) const {
        // Boxes overlap only if their ranges overlap on x, y and z together; one axis with a gap
        // is enough to part them.
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    bool Contains(const Vector3& p) const {
        Vector3 a0 = min(), a1 = max();
        return p.x >= a0.x && p.x <= a1.x && p.y >= a0.y && p.y <= a1.y && p.z >= a0.z && p.z <= a1.z;
    }
    // Both centre and extents move. A box from 0 to 2 on x that takes in 4 goes from centre 1,
    // extent 1 to centre 2, extent 2.
    void Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    // Two opposite corners are enough, because both boxes are aligned to the axes.
    void Encapsulate(const Bounds& b) { Encapsulate(b.min()); Encapsulate(b.max()); }
    // Clamps on each axis by itself, so a point inside the box comes back unchanged.
    Vector3 ClosestPoint(const Vector3& p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    // The left and top-value edges differ: x and y are inside, x + width and y + height are not.
    // Rects placed side by side thus never both claim a point on their shared edge, and an empty
    // rect contains nothing.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine

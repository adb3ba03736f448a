// Collision shapes in world space, and the tagged Shape that carries any one of them.
//
// Shapes are plain values: colliders build them from their settings and their object's transform each
// step, and the pure tests in overlap.h, penetration.h and ray_cast.h take them by const reference.
// A capsule is a segment (the centres of its two end spheres) swept by a radius; a degenerate segment
// is a sphere. Box extents are half sizes; a negative extent or radius is taken as its absolute value.
#pragma once
#include "platform/math.h"

namespace engine {

struct BoxShape {
    Vector3 center;
    Vector3 halfExtents;
    Quaternion rotation;

    // Point or direction from world into the box's own frame (origin at the centre), and back.
    Vector3 ToLocal(const Vector3& worldPoint) const { return rotation.inverse() * (worldPoint - center); }
    Vector3 ToWorld(const Vector3& localPoint) const { return center + rotation * localPoint; }
    Vector3 DirToLocal(const Vector3& worldDir) const { return rotation.inverse() * worldDir; }
    Vector3 DirToWorld(const Vector3& localDir) const { return rotation * localDir; }
    // The box's own axes in world space.
    Vector3 Axis(int i) const;
    // All three at once, cheaper: Axis(0..2) with the terms that multiply a zero left out, so the same
    // values up to the sign of zeros as long as no part of the rotation is huge (any real one is not).
    void Axes(Vector3 out[3]) const;
    // True when the rotation leaves the axes on the world axes (up to sign/permutation is not
    // detected; only the identity, which is what floors and walls nearly always have).
    bool IsAxisAligned() const;
};

struct SphereShape {
    Vector3 center;
    float radius = 0.0f;
};

struct CapsuleShape {
    Vector3 p0;  // centre of one end sphere
    Vector3 p1;  // centre of the other
    float radius = 0.0f;
};

enum class ShapeKind { Box, Sphere, Capsule };

struct Shape {
    ShapeKind kind = ShapeKind::Box;
    BoxShape box;
    SphereShape sphere;
    CapsuleShape capsule;

    static Shape Of(const BoxShape& b) { Shape s; s.kind = ShapeKind::Box; s.box = b; return s; }
    static Shape Of(const SphereShape& b) { Shape s; s.kind = ShapeKind::Sphere; s.sphere = b; return s; }
    static Shape Of(const CapsuleShape& b) { Shape s; s.kind = ShapeKind::Capsule; s.capsule = b; return s; }
    // The shape moved by a world offset.
    Shape Translated(const Vector3& delta) const;
};

// Tight world axis-aligned bounds.
Bounds ShapeBounds(const BoxShape& b);
Bounds ShapeBounds(const SphereShape& s);
Bounds ShapeBounds(const CapsuleShape& c);
Bounds ShapeBounds(const Shape& s);

// A capsule from a centre, a total height (end to end, including both caps), a radius and an axis
// direction (a unit vector). Heights below twice the radius give a sphere.
CapsuleShape MakeCapsule(const Vector3& center, float height, float radius, const Vector3& axis);

}  // namespace engine

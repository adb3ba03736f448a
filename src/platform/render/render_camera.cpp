/*
 * Turns a camera's plain settings into a pixel viewport, matrices and point conversions. Every
 * conversion starts from the viewport and its aspect, so results hold only for the screen size
 * passed in. World to screen goes through a ScreenProjector and its matrices, while screen to
 * world rebuilds the point from the field of view without inverting a matrix.
 */
#include "platform/render/render_camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect RenderCamera::PixelRect(float w, float h) const {
    // Clamps edges, not the size: x = -0.25 with width 0.5 leaves 0..0.25, or 200 pixels of 800.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float RenderCamera::Aspect(float w, float h) const {
    Rect p = PixelRect(w, h);
    return p.height > 0 ? p.width / p.height : 1.0f;
}

float RenderCamera::VerticalFieldOfView(float aspect) const {
    const float fov = Mathf::Clamp(fieldOfView, 1e-2f, 179.0f);
    if (!fovOnLongSide || aspect <= 1.0f) return fov;
    // Divides the half-angle's tangent, not the angle: 60 degrees at aspect 2 gives about 32.2
    // vertically.
    return 2.0f * std::atan(std::tan(fov * Mathf::Deg2Rad * 0.5f) / aspect) * Mathf::Rad2Deg;
}

Matrix4x4 RenderCamera::ViewMatrix() const { return Matrix4x4::View(position, rotation.normalized()); }

Matrix4x4 RenderCamera::ProjectionMatrix(float aspect) const {
    float n = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near, so the depth range never collapses to zero.
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float hh = orthographicSize, hw = orthographicSize * aspect;
        return Matrix4x4::Ortho(-hw, hw, -hh, hh, n, f);
    }
    return Matrix4x4::Perspective(VerticalFieldOfView(aspect), aspect, n, f);
}

Matrix4x4 RenderCamera::ViewProjection(float w, float h) const { return ProjectionMatrix(Aspect(w, h)) * ViewMatrix(); }

Vector3 RenderCamera::WorldToViewportPoint(const Vector3& world, float w, float h) const {
    return ScreenProjector(*this, w, h).WorldToViewportPoint(world);
}

Vector3 RenderCamera::WorldToScreenPoint(const Vector3& world, float w, float h) const {
    return ScreenProjector(*this, w, h).WorldToScreenPoint(world);
}

ScreenProjector::ScreenProjector(const RenderCamera& camera, float w, float h)
    : camera_(camera),
      viewProjection_(camera.ViewProjection(w, h)),
      toLocal_(camera.rotation.normalized().inverse()),
      pixels_(camera.PixelRect(w, h)) {}

Vector3 ScreenProjector::WorldToViewportPoint(const Vector3& world) const {
    Vector3 ndc = viewProjection_.MultiplyPoint(world);
    // The position is read live but the matrices are frozen at construction, so moving the camera
    // in between would mix two states.
    Vector3 local = toLocal_ * (world - camera_.position);
    // z is the distance along the forward axis, which ScreenToWorldPoint takes back.
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, local.z};
}

Vector3 ScreenProjector::WorldToScreenPoint(const Vector3& world) const {
    Vector3 vp = WorldToViewportPoint(world);
    const Rect& p = pixels_;
    return {p.x + vp.x * p.width, p.y + vp.y * p.height, vp.z};
}

Vector3 RenderCamera::ScreenToWorldPoint(const Vector3& screen, float w, float h) const {
    Rect p = PixelRect(w, h);
    // An empty viewport maps every point to its centre.
    float vx = p.width > 0 ? (screen.x - p.x) / p.width : 0.5f;
    float vy = p.height > 0 ? (screen.y - p.y) / p.height : 0.5f;
    float nx = vx * 2 - 1, ny = vy * 2 - 1;
    float aspect = Aspect(w, h);
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect, ny * orthographicSize, screen.z};
    } else {
        // t is the half height of the view at distance 1: about 0.577 for 60 degrees, so 5.77 at
        // distance 10.
        float t = std::tan(VerticalFieldOfView(aspect) * Mathf::Deg2Rad * 0.5f);
        local = {nx * t * aspect * screen.z, ny * t * screen.z, screen.z};
    }
    return position + rotation.normalized() * local;
}

Ray RenderCamera::ScreenPointToRay(const Vector2& screen, float w, float h) const {
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}, w, h);
    // Orthographic rays are parallel; perspective rays fan out from the camera position.
    Vector3 direction = orthographic ? rotation.normalized() * Vector3::forward() : (nearPoint - position).normalized();
    return Ray{nearPoint, direction};
}

}  // namespace engine

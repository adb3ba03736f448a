// A camera as plain data, and the conversions between world, viewport and
// screen that every camera user shares.
//
// Screen points are in pixels with the origin at the bottom-left and y up (as
// the pointer input reports them); the z of a screen point is the distance in
// front of the camera along its forward axis. The viewport rectangle is in
// normalised screen coordinates (0..1, origin bottom-left).
//
// Cameras draw in ascending `depth`. Each clears its own viewport as its clear
// flags say: a camera with ClearFlags::Depth or Nothing stacks over the ones
// drawn before it (an overlay), keeping their colour.
#pragma once
#include <cstdint>

#include "platform/math.h"
#include "platform/physics/ray_cast.h"  // Ray

namespace engine {

enum class CameraClearFlags : uint8_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// Layer 6 holds objects the game camera must never show.
inline constexpr int kHiddenFromGameCameraLayer = 6;
inline constexpr uint32_t kEverythingMask = 0xFFFFFFFFu;
inline constexpr uint32_t kDefaultCullingMask = kEverythingMask & ~(1u << kHiddenFromGameCameraLayer);

struct RenderCamera {
    Vector3 position;
    Quaternion rotation;  // looks along rotation * +z
    float fieldOfView = 60.0f;  // vertical, degrees
    // The field of view spans the view's long side: vertical upright, across
    // a wide view (so the world keeps its size when a phone turns sideways).
    bool fovOnLongSide = false;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    Rect rect{0, 0, 1, 1};
    uint32_t cullingMask = kDefaultCullingMask;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.62f, 0.78f, 0.86f, 1.0f};
    float depth = 0.0f;

    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
    bool ClearsColor() const { return clearFlags == CameraClearFlags::Skybox || clearFlags == CameraClearFlags::SolidColor; }
    bool ClearsDepth() const { return clearFlags != CameraClearFlags::Nothing; }

    // Viewport in pixels of a screen of the given size (clamped to the screen).
    Rect PixelRect(float screenWidth, float screenHeight) const;
    float Aspect(float screenWidth, float screenHeight) const;
    // The vertical field of view, degrees, on a view of that aspect (clamped to 0.01..179).
    float VerticalFieldOfView(float aspect) const;
    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix(float aspect) const;
    Matrix4x4 ViewProjection(float screenWidth, float screenHeight) const;

    Vector3 WorldToScreenPoint(const Vector3& world, float screenWidth, float screenHeight) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen, float screenWidth, float screenHeight) const;
    Ray ScreenPointToRay(const Vector2& screen, float screenWidth, float screenHeight) const;
    // Viewport point: (0,0) bottom-left of the camera's rect, (1,1) top-right.
    Vector3 WorldToViewportPoint(const Vector3& world, float screenWidth, float screenHeight) const;
};

// The camera's world-to-screen conversion for many points on one screen: the
// matrices are built once here instead of for every point, with the same
// arithmetic, so the points come out exactly as RenderCamera's give them.
// Holds the camera by reference: use it while the camera stays as it was.
class ScreenProjector {
public:
    ScreenProjector(const RenderCamera& camera, float screenWidth, float screenHeight);

    const RenderCamera& camera() const { return camera_; }
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;

private:
    const RenderCamera& camera_;
    Matrix4x4 viewProjection_;
    Quaternion toLocal_;  // world to the camera's own axes
    Rect pixels_;
};

}  // namespace engine

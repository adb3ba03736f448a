// Camera: a RenderCamera whose position and rotation come from its object.
//
// Camera::main() is the first enabled camera (in creation order) on an
// active object tagged "MainCamera"; nullptr when there is none. Screen
// points are pixels, origin bottom-left, on the Screen's current size.
#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"  // GetComponent<Camera>() for users of this header
#include "platform/render/render_camera.h"

namespace engine {

class Camera final : public Component {
    ENGINE_COMPONENT(Camera)

    // Settings (scene fields of the same names).
    float fieldOfView = 60.0f;
    bool fovOnLongSide = false;  // see RenderCamera
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    Rect rect{0, 0, 1, 1};  // scene field "rect": { "x", "y", "width", "height" }
    int cullingMask = static_cast<int>(kDefaultCullingMask);
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;  // 1 Skybox, 2 SolidColor, 3 Depth, 4 Nothing
    Color backgroundColor{0.62f, 0.78f, 0.86f, 1.0f};
    float depth = 0.0f;

    static Camera* main();
    // Enabled cameras on active objects, in creation order.
    static std::vector<Camera*> allCameras();

    // This camera as plain data, placed where its object is now.
    RenderCamera ToRenderCamera() const;
    float aspect() const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;  // z: distance in front of the camera
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3{screen.x, screen.y, 0}); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;
    ~Camera() override;
};

}  // namespace engine

/*
 * Copies the main camera's rotation onto its object, which therefore stays parallel to the view
 * instead of aiming at the camera's position.
 */
#include "customers/look_at_camera.h"

#include "platform/reflect.h"
#include "platform/render/camera.h"
#include "platform/transform.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(LookAtCamera);

void LookAtCamera::OnEnable() {
    // Kept until the next enable; Face does nothing without it.
    m_mainCamera = engine::Camera::main();
    Face();
}

void LookAtCamera::LateUpdate() {
    if (updateAlways) Face();
}

void LookAtCamera::Face() {
    if (engine::Camera* cam = m_mainCamera.get()) transform()->setRotation(cam->transform()->rotation());
}

void LookAtCamera::Reflect(engine::Reflector& r) { r.Field("updateAlways", updateAlways); }

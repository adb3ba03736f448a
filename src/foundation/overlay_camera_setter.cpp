#include "foundation/overlay_camera_setter.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/type_registry.h"

namespace KX {

ENGINE_REGISTER_COMPONENT(OverlayCameraSetter);

void OverlayCameraSetter::Start() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    engine::Camera* mainCamera = engine::Camera::main();
    camera->clearFlags = engine::CameraClearFlags::Depth;
    if (!mainCamera || mainCamera == camera) return;
    // The top of the main camera's stack: the highest depth among the main
    // camera and the overlays drawn over it.
    float top = mainCamera->depth;
    for (engine::Camera* c : engine::Camera::allCameras())
        if (c != camera && c->depth >= mainCamera->depth && !c->ToRenderCamera().ClearsColor())
            top = std::max(top, c->depth);
    camera->depth = top + 1.0f;
}

}  // namespace KX

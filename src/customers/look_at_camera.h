// LookAtCamera: turns its object the way the main camera faces: when
// enabled, and with updateAlways after every frame's updates too.
#pragma once
#include "platform/component.h"
#include "platform/object.h"

namespace engine {
class Camera;
}

class LookAtCamera : public engine::Component {
    ENGINE_COMPONENT(LookAtCamera)

    bool updateAlways = false;

    void OnEnable() override;
    void LateUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    void Face();
    engine::Ref<engine::Camera> m_mainCamera;
};

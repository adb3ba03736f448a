// Placed on a camera's object: at its start it makes that camera an overlay
// of the scene's main camera. In our renderer a camera stacks over the ones
// drawn before it when it clears depth only, and cameras draw in ascending
// depth; so the camera clears depth only and takes a depth above the main
// camera and every camera already stacked on it (appended to the stack).
#pragma once
#include "platform/component.h"

namespace KX {

class OverlayCameraSetter : public engine::Component {
    ENGINE_COMPONENT(OverlayCameraSetter)

public:
    void Start() override;
};

}  // namespace KX

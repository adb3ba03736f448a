// UIDebugExtend: a marker for extra debug objects; it does nothing.
#pragma once
#include "platform/engine.h"

class UIDebugExtend final : public engine::Component {
    ENGINE_COMPONENT(UIDebugExtend)
};

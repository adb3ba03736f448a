// TemplateObjectManager: its object is the common parent of loose floor
// objects (accepted input items, effects, things customers and trucks leave).
#pragma once
#include "platform/component.h"

class TemplateObjectManager : public engine::Component {
    ENGINE_COMPONENT(TemplateObjectManager)
};

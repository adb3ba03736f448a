/*
 * Registers TemplateObjectManager as a component type; it adds no behaviour.
 */
#include "floor/template_object_manager.h"

#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(TemplateObjectManager);

/*
 * Registers Button by name, so that scene files can create it.
 */
#include "platform/ui/button.h"

#include "platform/type_registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

}  // namespace engine

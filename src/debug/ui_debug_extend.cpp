/*
 * Makes the empty marker component known to the engine's component registry.
 */
#include "debug/ui_debug_extend.h"

ENGINE_REGISTER_COMPONENT(UIDebugExtend);

/*
 * Registers the component type; the class's own code is inline in its header.
 */
#include "customers/counter_manager.h"

#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(CounterManager);

/*
 * Registers ProducerManager as an engine component; its list accessors are inline.
 */
#include "floor/producer_manager.h"

#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(ProducerManager);

/*
 * Registers CounterManager as a component type and a GameManager room slot.
 */
#include "customers/counter_manager.h"

#include "floor/game_manager.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(CounterManager);
GAME_MANAGER_ROOM_SLOT(CounterManager);

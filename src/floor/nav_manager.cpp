/*
 * Exposes the level's two navigation settings to reflection; GameManager reads them in its Awake
 * and passes them on.
 */
#include "floor/nav_manager.h"

#include "platform/reflect.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(NavManager);

void NavManager::Reflect(engine::Reflector& r) {
    r.Field("avoidancePredictionTime", avoidancePredictionTime);
    r.Field("pathfindingIterationsPerFrame", pathfindingIterationsPerFrame);
}

/*
 * Resolves a game object to a reference target: the first component the predicate accepts, in list
 * order, or null.
 */
#include "platform/game_object.h"
#include "platform/reflect.h"

namespace engine::detail {

Object* ComponentOn(GameObject* go, bool (*accepts)(Object*)) {
    for (auto& c : go->components())
        if (accepts(c.get())) return c.get();
    return nullptr;
}

Object* AsObject(GameObject* go) { return go; }

bool IsGameObject(Object* o) { return dynamic_cast<GameObject*>(o) != nullptr; }

}  // namespace engine::detail

/*
 * Adds up the masses of the rigid bodies that the engine's search through the children collects;
 * with none found the sum stays 0.
 */
#include "foundation/physics_helper.h"

#include <vector>

#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"

namespace KX {

float PhysicsHelper::GetTotalMass(const engine::GameObject* object) {
    if (!object) return 0;
    std::vector<engine::Rigidbody*> bodies;
    object->GetComponentsInChildren<engine::Rigidbody>(bodies);
    float total = 0;
    for (const engine::Rigidbody* b : bodies) total += b->mass();
    return total;
}

}  // namespace KX

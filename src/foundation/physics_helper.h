// Physics utilities.
#pragma once

namespace engine {
class GameObject;
}

namespace KX {

class PhysicsHelper {
public:
    // Sum of the masses of the rigid bodies on the object and its active
    // descendants; 0 for no object.
    static float GetTotalMass(const engine::GameObject* object);
};

}  // namespace KX

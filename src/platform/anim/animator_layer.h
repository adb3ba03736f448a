// One layer of an animation controller: a name and how much it counts.
#pragma once
#include <string>

#include "platform/reflect.h"

namespace engine {

struct AnimatorLayer {
    std::string name;
    float weight = 0.0f;  // starting weight; the base layer (index 0) always counts fully
    void Reflect(Reflector& r) {
        r.Field("name", name);
        r.Field("weight", weight);
    }
};

}  // namespace engine

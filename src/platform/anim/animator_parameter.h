// One parameter an animation controller offers: its name, kind and default.
#pragma once
#include <string>

#include "platform/reflect.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

const char* AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    // Scene fields: name, type ("Float", "Int", "Bool" or "Trigger"), defaultFloat, defaultInt, defaultBool.
    void Reflect(Reflector& r);
};

}  // namespace engine

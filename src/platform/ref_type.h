// RefTypeOf<T>: how a Ref<T> field is resolved from a GameObject.
#pragma once
#include "platform/game_object.h"
#include "platform/reflect.h"

namespace engine {

template <class T> const RefType& RefTypeOf() {
    static const RefType type{
        []() -> const char* {
            if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
            else return T::StaticTypeName();
        }(),
        [](GameObject* go) -> Object* {
            if (!go) return nullptr;
            if constexpr (std::is_same_v<T, GameObject>) return go;
            else return go->GetComponent<T>();
        },
        [](Object* o) -> bool { return dynamic_cast<T*>(o) != nullptr; }};
    return type;
}

}  // namespace engine

// Registry of component types by name: factories for scene files and
// copies, plus the per-type execution order (lower runs first, default 0).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    int executionOrder = 0;
};

class TypeRegistry {
public:
    static bool Register(ComponentType type);
    static const ComponentType* Find(std::string_view name);
    static int ExecutionOrderOf(std::string_view name);
    static std::vector<std::string> Names();

    template <class T>
    static bool Register(int executionOrder = 0) {
        return Register(ComponentType{T::StaticTypeName(), [] { return std::unique_ptr<Component>(new T()); },
                                      executionOrder});
    }
};

}  // namespace engine

#define ENGINE_REG_CAT2(a, b) a##b
#define ENGINE_REG_CAT(a, b) ENGINE_REG_CAT2(a, b)
// In the component's .cpp: ENGINE_REGISTER_COMPONENT(WashingMachine); or with an order.
#define ENGINE_REGISTER_COMPONENT(Type, ...) \
    static const bool ENGINE_REG_CAT(kRegistered_, __LINE__) = ::engine::TypeRegistry::Register<Type>(__VA_ARGS__)

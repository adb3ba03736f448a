/*
 * Keeps component types in one map by name, filled by registrations and read by lookups.
 */
#include "platform/type_registry.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {
// Built on first use, because registrations run from static initialisers whose order across source
// files is not fixed.
std::map<std::string, ComponentType, std::less<>>& Types() {
    static std::map<std::string, ComponentType, std::less<>> t;
    return t;
}
}  // namespace

bool TypeRegistry::Register(ComponentType type) {
    // Copied before type is moved from; a repeated name replaces the earlier entry.
    std::string name = type.name;
    Types()[name] = std::move(type);
    return true;
}

const ComponentType* TypeRegistry::Find(std::string_view name) {
    auto& t = Types();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

int TypeRegistry::ExecutionOrderOf(std::string_view name) {
    const ComponentType* t = Find(name);
    return t ? t->executionOrder : 0;
}

std::vector<std::string> TypeRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Types()) out.push_back(k);
    return out;
}

}  // namespace engine

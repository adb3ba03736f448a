// Checked reading of the save record's JSON, shared by its parts: a field
// that is missing keeps the caller's value (its default); one that is there
// with the wrong type throws SaveRecordError naming it by its path, e.g.
// "bag.items[1].count: expected an int32".
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "data/save_record_error.h"

namespace save_json {

[[noreturn]] void Fail(const std::string& where, const char* what);
// "where.field" ("field" at the top).
std::string Sub(const std::string& where, const char* field);
// "where[i]".
std::string Index(const std::string& where, std::size_t i);
// The field, or nullptr when the object lacks it.
const nlohmann::json* Field(const nlohmann::json& object, const char* field);
const nlohmann::json& Object(const nlohmann::json& j, const std::string& where);
const nlohmann::json& Array(const nlohmann::json& j, const std::string& where);
void ReadInt32(const nlohmann::json& object, const std::string& where, const char* field, int32_t& out);
void ReadString(const nlohmann::json& object, const std::string& where, const char* field, std::string& out);
void ReadBool(const nlohmann::json& object, const std::string& where, const char* field, bool& out);

// each(element, its path) for every element of the list `field` of `object`,
// each one required to be an object; nothing when the field is missing.
template <class Each>
void ForEachObject(const nlohmann::json& object, const std::string& where, const char* field, Each each) {
    const nlohmann::json* list = Field(object, field);
    if (list == nullptr) return;
    const std::string name = Sub(where, field);
    for (std::size_t i = 0; i < Array(*list, name).size(); ++i) {
        const std::string at = Index(name, i);
        each(Object((*list)[i], at), at);
    }
}

}  // namespace save_json

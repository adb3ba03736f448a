/*
 * Finds a field, checks its JSON type and writes the output only after the check succeeds, so a
 * failed read leaves the caller's value unchanged. Callers build the path with Sub and Index as
 * they descend, and Fail puts it in front of the message.
 */
#include "data/save_json_read.h"

#include <limits>

namespace save_json {

using json = nlohmann::json;

void Fail(const std::string& where, const char* what) {
    throw SaveRecordError((where.empty() ? std::string("record") : where) + ": " + what);
}

std::string Sub(const std::string& where, const char* field) { return where.empty() ? field : where + "." + field; }

std::string Index(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

// The pointer refers into the object, so it must not outlive it. A field that is present but null
// is found, and the readers then reject it as a wrong type instead of keeping the default.
const json* Field(const json& object, const char* field) {
    const auto it = object.find(field);
    return it == object.end() ? nullptr : &*it;
}

const json& Object(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
    return j;
}

const json& Array(const json& j, const std::string& where) {
    if (!j.is_array()) Fail(where, "expected an array");
    return j;
}

void ReadInt32(const json& object, const std::string& where, const char* field, int32_t& out) {
    const json* j = Field(object, field);
    if (j == nullptr) return;
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    // is_number_integer is also true for unsigned values, so those are left to the other branch;
    // read as signed, one above the int64 maximum would turn negative. 2147483647 is accepted,
    // while 2147483648 and 1.0 reach Fail.
    if (j->is_number_integer() && !j->is_number_unsigned()) {
        const auto v = j->get<json::number_integer_t>();
        if (v >= lo && v <= hi) {
            out = static_cast<int32_t>(v);
            return;
        }
    } else if (j->is_number_unsigned()) {
        const auto v = j->get<json::number_unsigned_t>();
        if (v <= static_cast<json::number_unsigned_t>(hi)) {
            out = static_cast<int32_t>(v);
            return;
        }
    }
    Fail(Sub(where, field), "expected an int32");
}

void ReadString(const json& object, const std::string& where, const char* field, std::string& out) {
    const json* j = Field(object, field);
    if (j == nullptr) return;
    if (!j->is_string()) Fail(Sub(where, field), "expected a string");
    out = j->get<std::string>();
}

void ReadBool(const json& object, const std::string& where, const char* field, bool& out) {
    const json* j = Field(object, field);
    if (j == nullptr) return;
    if (!j->is_boolean()) Fail(Sub(where, field), "expected true or false");
    out = j->get<bool>();
}

}  // namespace save_json

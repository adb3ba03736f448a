/*
 * Turns a player record into JSON and back, with a small function for each nested part. SaveToJson
 * builds the inner arrays first and then hangs them in the outer object. SaveFromJson hands each
 * part the path of its place, such as "bag.items[1]", so that an error deep down can name its
 * field. The Read functions check a value's type before they overwrite a target that already holds
 * its default.
 */
#include "data/save_record_json.h"

#include <cstdint>
#include <limits>
#include <string>

namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

// An empty path stands for the root, which the message calls "record".
[[noreturn]] void Fail(const std::string& where, const char* what) {
    throw SaveRecordError((where.empty() ? std::string("record") : where) + ": " + what);
}

std::string Sub(const std::string& where, const char* field) { return where.empty() ? field : where + "." + field; }
std::string Index(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

// The field, or nothing when the object lacks it: a missing field keeps its default.
const json* Field(const json& object, const char* field) {
    // A field present as null is not missing: it is returned, and the type check that follows then
    // refuses it.
    const auto it = object.find(field);
    return it == object.end() ? nullptr : &*it;
}

// Has to run before Field, because find on a JSON value that is no object gives end, and a wrong
// type would then pass for a missing field.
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
    // Non-negative numbers parsed from text are stored unsigned, so both forms need a branch.
    // Reading the unsigned form as signed would turn 18446744073709551615 into -1, which would
    // pass the range test.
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
    // Reached by an integer outside the range, such as 2147483648, and by values that are no
    // integers, such as 1.0, true or null.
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

ordered_json ItemToJson(const ObjItem& item) {
    ordered_json j = ordered_json::object();
    j["itemID"] = item.itemID;
    j["count"] = item.count;
    return j;
}

ordered_json LevelRecordToJson(const ObjLevelRecord& record) {
    ordered_json j = ordered_json::object();
    j["levelID"] = record.levelID;
    j["score"] = record.score;
    j["bestScore"] = record.bestScore;
    j["levelState"] = static_cast<int32_t>(record.levelState);
    return j;
}

void BagFromJson(const json& j, const std::string& where, ObjBag& bag) {
    const json* items = Field(Object(j, where), "items");
    if (items == nullptr) return;
    const std::string list = Sub(where, "items");
    // The array check in the condition runs before the first index, so a wrong type fails before
    // any item is added.
    for (std::size_t i = 0; i < Array(*items, list).size(); ++i) {
        const std::string at = Index(list, i);
        const json& entry = Object((*items)[i], at);
        ObjItem& item = bag.items.emplace_back(0, 0);
        ReadInt32(entry, at, "itemID", item.itemID);
        ReadInt32(entry, at, "count", item.count);
    }
}

void LevelsFromJson(const json& j, const std::string& where, ObjLevels& levels) {
    Object(j, where);
    if (const json* list = Field(j, "levels")) {
        const std::string name = Sub(where, "levels");
        for (std::size_t i = 0; i < Array(*list, name).size(); ++i) {
            const std::string at = Index(name, i);
            const json& r = Object((*list)[i], at);
            ObjLevelRecord& record = levels.levels.emplace_back();
            ReadInt32(r, at, "levelID", record.levelID);
            ReadInt32(r, at, "score", record.score);
            ReadInt32(r, at, "bestScore", record.bestScore);
            // Read through an int32 preset with the default, so a missing levelState keeps it and
            // a number is tested before it becomes an enum. A 3 in the first record fails as
            // "levels.levels[0].levelState".
            int32_t state = static_cast<int32_t>(record.levelState);
            ReadInt32(r, at, "levelState", state);
            if (state < static_cast<int32_t>(LevelState::Lock) ||
                state > static_cast<int32_t>(LevelState::Passed))
                Fail(Sub(at, "levelState"), "expected 0 (Lock), 1 (Unlock) or 2 (Passed)");
            record.levelState = static_cast<LevelState>(state);
        }
    }
    ReadInt32(j, where, "currentLevelID", levels.currentLevelID);
}

}  // namespace

nlohmann::ordered_json SaveToJson(const ObjPlayer& player) {
    // Created as an array at once: with no items a default JSON value would stay null, which
    // BagFromJson refuses on loading.
    ordered_json items = ordered_json::array();
    for (const auto& item : player.bag.items) items.push_back(ItemToJson(item));
    ordered_json records = ordered_json::array();
    for (const auto& record : player.levels.levels) records.push_back(LevelRecordToJson(record));

    ordered_json j = ordered_json::object();
    j["name"] = player.name;
    j["saveTimeStamp"] = player.saveTimeStamp;
    j["bag"] = ordered_json::object();
    j["bag"]["items"] = std::move(items);
    j["levels"] = ordered_json::object();
    j["levels"]["levels"] = std::move(records);
    j["levels"]["currentLevelID"] = player.levels.currentLevelID;
    j["soundOn"] = player.soundOn;
    return j;
}

void SaveFromJson(const nlohmann::json& j, ObjPlayer& player) {
    // Built aside so that a failure leaves the caller's record as it was.
    ObjPlayer read;
    // Without this check an empty array would load as a new record.
    Object(j, "");
    ReadString(j, "", "name", read.name);
    ReadString(j, "", "saveTimeStamp", read.saveTimeStamp);
    if (const json* bag = Field(j, "bag")) BagFromJson(*bag, "bag", read.bag);
    if (const json* levels = Field(j, "levels")) LevelsFromJson(*levels, "levels", read.levels);
    ReadBool(j, "", "soundOn", read.soundOn);
    player = std::move(read);
}

#include "data/save_record_json.h"

#include <cstdint>
#include <limits>
#include <string>

namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& where, const char* what) {
    throw SaveRecordError((where.empty() ? std::string("record") : where) + ": " + what);
}

std::string Sub(const std::string& where, const char* field) { return where.empty() ? field : where + "." + field; }
std::string Index(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

const json& Field(const json& object, const std::string& where, const char* field) {
    const auto it = object.find(field);
    if (it == object.end()) Fail(Sub(where, field), "missing");
    return *it;
}

const json& Object(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
    return j;
}

const json& Array(const json& j, const std::string& where) {
    if (!j.is_array()) Fail(where, "expected an array");
    return j;
}

int32_t Int32(const json& object, const std::string& where, const char* field) {
    const json& j = Field(object, where, field);
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        const auto v = j.get<json::number_integer_t>();
        if (v >= lo && v <= hi) return static_cast<int32_t>(v);
    } else if (j.is_number_unsigned()) {
        const auto v = j.get<json::number_unsigned_t>();
        if (v <= static_cast<json::number_unsigned_t>(hi)) return static_cast<int32_t>(v);
    }
    Fail(Sub(where, field), "expected an int32");
}

std::string String(const json& object, const std::string& where, const char* field) {
    const json& j = Field(object, where, field);
    if (!j.is_string()) Fail(Sub(where, field), "expected a string");
    return j.get<std::string>();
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
    const json& items = Array(Field(Object(j, where), where, "items"), Sub(where, "items"));
    bag.items.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string at = Index(Sub(where, "items"), i);
        const json& item = Object(items[i], at);
        bag.items.emplace_back(Int32(item, at, "itemID"), Int32(item, at, "count"));
    }
}

void LevelsFromJson(const json& j, const std::string& where, ObjLevels& levels) {
    Object(j, where);
    const json& list = Array(Field(j, where, "levels"), Sub(where, "levels"));
    levels.levels.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Index(Sub(where, "levels"), i);
        const json& r = Object(list[i], at);
        ObjLevelRecord record(Int32(r, at, "levelID"));
        record.score = Int32(r, at, "score");
        record.bestScore = Int32(r, at, "bestScore");
        const int32_t state = Int32(r, at, "levelState");
        if (state < static_cast<int32_t>(LevelState::Lock) || state > static_cast<int32_t>(LevelState::Passed))
            Fail(Sub(at, "levelState"), "expected 0 (Lock), 1 (Unlock) or 2 (Passed)");
        record.levelState = static_cast<LevelState>(state);
        levels.levels.push_back(record);
    }
    levels.currentLevelID = Int32(j, where, "currentLevelID");
}

}  // namespace

nlohmann::ordered_json SaveToJson(const ObjPlayer& player) {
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
    return j;
}

void SaveFromJson(const nlohmann::json& j, ObjPlayer& player) {
    // Built aside so that a failure leaves the caller's record as it was.
    ObjPlayer read;
    Object(j, "");
    read.name = String(j, "", "name");
    read.saveTimeStamp = String(j, "", "saveTimeStamp");
    BagFromJson(Field(j, "", "bag"), "bag", read.bag);
    LevelsFromJson(Field(j, "", "levels"), "levels", read.levels);
    player = std::move(read);
}

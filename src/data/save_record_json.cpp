/*
 * Converts a player record to JSON and back, with small helpers for the bag and the levels; the
 * shops go through save_shop_json. Writing builds an ordered_json, which keeps fields in the order
 * they are assigned. Reading passes the path so far down as text, so that an error can name the
 * exact field. The values gather in a fresh ObjPlayer, which replaces the caller's record only
 * after the last field has been read.
 */
#include "data/save_record_json.h"

#include <cstdint>
#include <string>

#include "data/save_json_read.h"
#include "data/save_shop_json.h"

namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;
using namespace save_json;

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
    ForEachObject(Object(j, where), where, "items", [&](const json& entry, const std::string& at) {
        // The item is appended with zeros before its fields are read, so an entry without a count
        // stays in the bag with 0. If a read throws, the partial item goes away with the record
        // SaveFromJson was building.
        ObjItem& item = bag.items.emplace_back(0, 0);
        ReadInt32(entry, at, "itemID", item.itemID);
        ReadInt32(entry, at, "count", item.count);
    });
}

void LevelsFromJson(const json& j, const std::string& where, ObjLevels& levels) {
    ForEachObject(Object(j, where), where, "levels", [&](const json& r, const std::string& at) {
        ObjLevelRecord& record = levels.levels.emplace_back();
        ReadInt32(r, at, "levelID", record.levelID);
        ReadInt32(r, at, "score", record.score);
        ReadInt32(r, at, "bestScore", record.bestScore);
        // Starts from the new record's own state, so an absent levelState yields that default.
        int32_t state = static_cast<int32_t>(record.levelState);
        ReadInt32(r, at, "levelState", state);
        // Checked before the cast, which would accept any number and store a state without a name.
        // A 3 in the first record fails at levels.levels[0].levelState.
        if (state < static_cast<int32_t>(LevelState::Lock) || state > static_cast<int32_t>(LevelState::Passed))
            Fail(Sub(at, "levelState"), "expected 0 (Lock), 1 (Unlock) or 2 (Passed)");
        record.levelState = static_cast<LevelState>(state);
    });
    ReadInt32(j, where, "currentLevelID", levels.currentLevelID);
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
    j["soundOn"] = player.soundOn;
    j["shops"] = ShopsToJson(player.shops);
    return j;
}

void SaveFromJson(const nlohmann::json& j, ObjPlayer& player) {
    // Built aside so that a failure leaves the caller's record as it was.
    ObjPlayer read;
    // Run for its check alone: the root must be an object before fields are looked up in it.
    Object(j, "");
    ReadString(j, "", "name", read.name);
    ReadString(j, "", "saveTimeStamp", read.saveTimeStamp);
    if (const json* bag = Field(j, "bag")) BagFromJson(*bag, "bag", read.bag);
    if (const json* levels = Field(j, "levels")) LevelsFromJson(*levels, "levels", read.levels);
    ReadBool(j, "", "soundOn", read.soundOn);
    if (const json* shops = Field(j, "shops")) ShopsFromJson(*shops, "shops", read.shops);
    player = std::move(read);
}

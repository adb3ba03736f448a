// The record's "shops" as JSON, one object per level:
//
//   {"levelID": 3010101,
//    "zones": [{"name": "UnlockWashingMachineBack", "paid": 300, "bought": true}, ...],
//    "upgrades": [{"name": "playerSpeed", "level": 2}, ...],
//    "staffHired": 2, "guideLearned": ["DropOff", ...], "floorCash": 40}
//
// Read with the record's rules (save_json_read.h): a missing field keeps its
// default, so a save made before shops were kept loads with none (every
// level a new shop); a field of the wrong type throws SaveRecordError.
#pragma once
#include <list>
#include <string>

#include <nlohmann/json.hpp>

#include "data/obj_shop.h"

nlohmann::ordered_json ShopsToJson(const std::list<ObjShop>& shops);
void ShopsFromJson(const nlohmann::json& j, const std::string& where, std::list<ObjShop>& shops);

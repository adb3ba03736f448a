// The player record as JSON: the instance fields by their own names, in
// declaration order, nested as the record is. levelState is written as its
// number.
//
// Reading checks types: a field that is present must have the right type
// (numbers integral and within int32, levelState 0 to 2); anything else throws
// SaveRecordError naming the field, e.g. "bag.items[1].count: expected an int32".
// A missing field reads as its default (that of a new record), so saves of
// older and newer versions load; fields the record does not have are ignored.
#pragma once
#include <nlohmann/json.hpp>

#include "data/obj_player.h"
#include "data/save_record_error.h"

nlohmann::ordered_json SaveToJson(const ObjPlayer& player);
void SaveFromJson(const nlohmann::json& json, ObjPlayer& player);

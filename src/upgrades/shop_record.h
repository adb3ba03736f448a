// ShopRecord: where a level keeps the shop the player builds in it, the
// player record's shop of the level being played (ObjShop). Only a level
// entered through start-up has one; a level opened by itself (tests, tools)
// never touches the record.
#pragma once
#include <cstdint>

class ObjShop;

namespace ShopRecord {

// The level being played, by its LEVEL ID; 0 in a level opened by itself.
int32_t LevelID();
// Its saved shop, or nullptr (none saved yet, or no record for this level).
ObjShop* Find();
// Its saved shop, created empty when there is none; nullptr without a level.
ObjShop* Get();

}  // namespace ShopRecord

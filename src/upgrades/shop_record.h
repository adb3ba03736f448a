// ShopRecord: where a level keeps the shop the player builds in it, the
// player record's shop of the level (ObjShop). Only a level entered through
// start-up has one; a level opened by itself (tests, tools) never touches
// the record. The level is the one being loaded or played when asked:
// callers ask once, when their level wakes, and keep the answer, since the
// level loader moves on to the next level while the old one still runs.
#pragma once
#include <cstdint>

class ObjShop;

namespace ShopRecord {

// The level being loaded or played, by its LEVEL ID; 0 in a level opened by itself.
int32_t LevelID();
// That level's saved shop, or nullptr (none saved yet, or no level).
ObjShop* Find(int32_t levelID);
// That level's saved shop, created empty when there is none; nullptr without a level.
ObjShop* Get(int32_t levelID);

}  // namespace ShopRecord

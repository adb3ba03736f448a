// IDs that code refers to directly.
#pragma once
#include <cstdint>

struct GameConsts {
    static constexpr int32_t LevelFirst = 3010101;  // the first level
    static constexpr int32_t Coin = 2010101;        // the coin item: the player's money
    static constexpr int32_t Diamond = 2010102;     // the diamond item
};

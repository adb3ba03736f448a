// GAME_CONSTANT: a table of tunable constants. Decodable, but nothing loads it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/table_map.h"

// One row. Which of the value members is meaningful is not recorded in the row itself.
struct GAME_CONSTANT_DATA {
    int32_t ID = 0;
    std::string DESCRIPTION;
    int32_t INT_VALUE = 0;
    float FLOAT_VALUE = 0.0f;
    std::string STRING_VALUE;
    std::vector<int32_t> INT_ARRAY;
    std::vector<float> FLOAT_ARRAY;
    std::vector<std::string> STRING_ARRAY;

    // Compares member by member, floats exactly; a NaN makes a row unequal even to itself.
    bool operator==(const GAME_CONSTANT_DATA&) const = default;

    static constexpr const char* TypeName = "GAME_CONSTANT_DATA";
    // Field numbers and names (wire and JSON), in number order.
    template <class Self, class F>
    static void ForEachField(Self& row, F&& f) {
        // The serializer matches these numbers against the tags in the data. Renumbering a member
        // makes existing files fill another member or skip the value.
        f(1, "ID", row.ID);
        f(2, "DESCRIPTION", row.DESCRIPTION);
        f(3, "INT_VALUE", row.INT_VALUE);
        f(4, "FLOAT_VALUE", row.FLOAT_VALUE);
        f(5, "STRING_VALUE", row.STRING_VALUE);
        f(6, "INT_ARRAY", row.INT_ARRAY);
        f(7, "FLOAT_ARRAY", row.FLOAT_ARRAY);
        f(8, "STRING_ARRAY", row.STRING_ARRAY);
    }
};

struct GAME_CONSTANT {
    using Row = GAME_CONSTANT_DATA;
    // Also the resource name that DataLoader::Load appends to "Data/".
    static constexpr const char* TypeName = "GAME_CONSTANT";
    TableMap<GAME_CONSTANT_DATA> Para;

    bool operator==(const GAME_CONSTANT&) const = default;
};

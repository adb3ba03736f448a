// ITEMS: the items that the player's bag holds (the coin is the money).
#pragma once
#include <cstdint>
#include <string>

#include "data/table_map.h"

struct ITEMS_DATA {
    int32_t ID = 0;
    std::string NAME;
    std::string DESCRIPTION;
    int32_t TYPE = 0;
    int32_t INIT_COUNT = 0;  // what a new player's bag starts with
    std::string ATLAS;       // sprite atlas of the icon
    std::string ICON;        // sprite name in that atlas
    std::string COMMENT;

    bool operator==(const ITEMS_DATA&) const = default;

    static constexpr const char* TypeName = "ITEMS_DATA";
    // Field numbers and names (wire and JSON), in number order.
    template <class Self, class F>
    static void ForEachField(Self& row, F&& f) {
        f(1, "ID", row.ID);
        f(2, "NAME", row.NAME);
        f(3, "DESCRIPTION", row.DESCRIPTION);
        f(4, "TYPE", row.TYPE);
        f(5, "INIT_COUNT", row.INIT_COUNT);
        f(6, "ATLAS", row.ATLAS);
        f(7, "ICON", row.ICON);
        f(8, "COMMENT", row.COMMENT);
    }
};

struct ITEMS {
    using Row = ITEMS_DATA;
    static constexpr const char* TypeName = "ITEMS";
    TableMap<ITEMS_DATA> Para;

    bool operator==(const ITEMS&) const = default;
};

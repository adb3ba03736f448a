// ITEMS_TYPE: item categories. Decodable, but nothing loads it.
#pragma once
#include <cstdint>
#include <string>

#include "data/table_map.h"

struct ITEMS_TYPE_DATA {
    int32_t ID = 0;
    std::string NAME;
    std::string DESCRIPTION;
    std::string ATLAS;
    std::string ICON;
    std::string COMMENT;

    bool operator==(const ITEMS_TYPE_DATA&) const = default;

    static constexpr const char* TypeName = "ITEMS_TYPE_DATA";
    // Field numbers and names (wire and JSON), in number order.
    template <class Self, class F>
    static void ForEachField(Self& row, F&& f) {
        f(1, "ID", row.ID);
        f(2, "NAME", row.NAME);
        f(3, "DESCRIPTION", row.DESCRIPTION);
        f(4, "ATLAS", row.ATLAS);
        f(5, "ICON", row.ICON);
        f(6, "COMMENT", row.COMMENT);
    }
};

struct ITEMS_TYPE {
    using Row = ITEMS_TYPE_DATA;
    static constexpr const char* TypeName = "ITEMS_TYPE";
    TableMap<ITEMS_TYPE_DATA> Para;

    bool operator==(const ITEMS_TYPE&) const = default;
};

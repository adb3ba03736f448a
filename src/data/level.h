// LEVEL: the levels, chained by NEXT_ID.
#pragma once
#include <cstdint>
#include <string>

#include "data/table_map.h"

struct LEVEL_DATA {
    int32_t ID = 0;
    std::string NAME;  // shown by the level loader
    std::string DESCRIPTION;
    int32_t NEXT_ID = 0;  // the level that follows; 0 for the last one
    int32_t CHAPTER_ID = 0;
    int32_t INDEX = 0;  // the level's number reported to analytics
    std::string SCENE;  // name of the level's scene
    std::string ATLAS;
    std::string ICON;
    std::string COMMENT;

    bool operator==(const LEVEL_DATA&) const = default;

    static constexpr const char* TypeName = "LEVEL_DATA";
    // Field numbers and names (wire and JSON), in number order.
    template <class Self, class F>
    static void ForEachField(Self& row, F&& f) {
        f(1, "ID", row.ID);
        f(2, "NAME", row.NAME);
        f(3, "DESCRIPTION", row.DESCRIPTION);
        f(4, "NEXT_ID", row.NEXT_ID);
        f(5, "CHAPTER_ID", row.CHAPTER_ID);
        f(6, "INDEX", row.INDEX);
        f(7, "SCENE", row.SCENE);
        f(8, "ATLAS", row.ATLAS);
        f(9, "ICON", row.ICON);
        f(10, "COMMENT", row.COMMENT);
    }
};

struct LEVEL {
    using Row = LEVEL_DATA;
    static constexpr const char* TypeName = "LEVEL";
    TableMap<LEVEL_DATA> Para;

    bool operator==(const LEVEL&) const = default;
};

// The LEVEL table as the game uses it, loaded at the first call.
#pragma once
#include "data/level.h"
#include "data/table_cache.h"

struct DICT_LEVEL {
    // Rows by level ID, in table order. Throws TableNotLoaded at every call
    // when Data/LEVEL is missing or damaged.
    static const TableMap<LEVEL_DATA>& Para();
};

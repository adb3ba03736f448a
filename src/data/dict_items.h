// The ITEMS table as the game uses it, loaded at the first call.
#pragma once
#include "data/items.h"
#include "data/table_cache.h"

struct DICT_ITEMS {
    // Rows by item ID, in table order. Throws TableNotLoaded at every call
    // when Data/ITEMS is missing or damaged.
    static const TableMap<ITEMS_DATA>& Para();
};

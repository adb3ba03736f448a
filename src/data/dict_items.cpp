#include "data/dict_items.h"

#include "data/data_loader.h"

// Keeps one ITEMS cache, built at the first call.
const TableMap<ITEMS_DATA>& DICT_ITEMS::Para() {
    static TableCache<ITEMS> cache([] { return DataLoader::Load<ITEMS>(); });
    return cache.Para();
}

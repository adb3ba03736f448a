#include "data/dict_level.h"

#include "data/data_loader.h"

// Keeps one LEVEL cache, built at the first call.
const TableMap<LEVEL_DATA>& DICT_LEVEL::Para() {
    static TableCache<LEVEL> cache([] { return DataLoader::Load<LEVEL>(); });
    return cache.Para();
}

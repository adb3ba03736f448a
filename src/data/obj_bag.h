// The player's bag: items in creation order, at most one per ITEMS row ID.
// Items live in a std::list so that a pointer from GetItem stays valid while
// other items are created or removed.
#pragma once
#include <cstdint>
#include <list>

#include "data/obj_base.h"
#include "data/obj_item.h"

class ObjBag : public ObjBase {
public:
    ObjBag() = default;
    ObjBag(const ObjBag&) = default;
    ObjBag& operator=(const ObjBag&) = default;

    std::list<ObjItem> items;

    // Creates an item for every ITEMS row that the bag lacks, at the row's INIT_COUNT.
    void Init();
    // The first item with that ID, or nullptr.
    ObjItem* GetItem(int32_t id);
    const ObjItem* GetItem(int32_t id) const;
    // Appends an item unless one with that ID exists (whose count then stays).
    void CreateItem(int32_t id, int32_t initialCount);
    // Removes the first item with that ID.
    void RemoveItem(int32_t id);

    bool operator==(const ObjBag&) const = default;
};

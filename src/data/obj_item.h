// One entry of the player's bag: an ITEMS row ID and how many the player holds.
// Every change of the count is announced on the event bus (the events carry the
// new count and the amount, not the item).
#pragma once
#include <cstdint>

#include "data/obj_base.h"

class ObjItem : public ObjBase {
public:
    ObjItem() = default;
    ObjItem(int32_t id, int32_t initialCount) : itemID(id), count(initialCount) {}
    ObjItem(const ObjItem&) = default;
    ObjItem& operator=(const ObjItem&) = default;

    int32_t itemID = 0;
    int32_t count = 0;

    bool IsEmpty() const { return count <= 0; }
    bool IsEnough(int32_t need) const { return count > 0 && count >= need; }

    // Adds (either sign) and raises Logic_AddItem(new count, amount). The count
    // saturates at the int32 limits instead of wrapping.
    void Add(int32_t amount);
    // When count >= amount: subtracts and raises Logic_ReduceItem(new count, amount);
    // otherwise changes nothing and raises nothing. Saturates like Add.
    void Reduce(int32_t amount);

    bool operator==(const ObjItem&) const = default;
};

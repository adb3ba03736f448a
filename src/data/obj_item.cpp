#include "data/obj_item.h"

#include <limits>
#include <memory>

#include "flow/event_manager.h"
#include "flow/i_event.h"

namespace {

// count + delta held at the int32 limits: a count (the money) never wraps round.
int32_t SaturatingAdd(int32_t count, int64_t delta) {
    const int64_t sum = static_cast<int64_t>(count) + delta;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// The bus is gone while the application shuts down; the change itself still counts.
void Announce(EEventType key, int32_t newCount, int32_t amount) {
    EventManager* bus = EventManager::Instance();
    if (bus == nullptr) return;
    std::shared_ptr<IEvent> event = std::make_shared<GameEvent>(key, newCount, amount);
    bus->TriggerEvent(std::move(event));
}

}  // namespace

void ObjItem::Add(int32_t amount) {
    count = SaturatingAdd(count, amount);
    Announce(EEventType::Logic_AddItem, count, amount);
}

void ObjItem::Reduce(int32_t amount) {
    if (count < amount) return;
    count = SaturatingAdd(count, -static_cast<int64_t>(amount));
    Announce(EEventType::Logic_ReduceItem, count, amount);
}

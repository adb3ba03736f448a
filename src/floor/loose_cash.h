// LooseCash: the cash bundles lying on the floor of a World, not yet taken,
// kept as they land and leave so that nobody has to walk the whole scene to
// find them (a floor may hold a thousand).
#pragma once
#include <vector>

#include "platform/math.h"
#include "platform/world.h"

class MoneyRotate;

class LooseCash final : public engine::WorldSystem {
public:
    // The current World's list (made on first use).
    static LooseCash& Current() { return engine::World::Current()->GetSystem<LooseCash>(); }

    // Where each bundle landed, in no particular order.
    const std::vector<engine::Vector3>& positions() const { return at_; }
    int count() const { return static_cast<int>(bundles_.size()); }

    void Add(MoneyRotate& bundle, const engine::Vector3& at);
    void Remove(MoneyRotate& bundle);

private:
    std::vector<MoneyRotate*> bundles_;
    std::vector<engine::Vector3> at_;
};

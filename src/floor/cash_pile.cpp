/*
 * Keeps cash bundles on a grid of places stacked in layers and flies each new one to its place.
 * MakeRoom comes before Receive: true means a place is free, false means the payment was added to
 * a bundle already lying there, so no new one is needed. Entries of collected or destroyed bundles
 * stay in places_ until the place is used again, so every reader filters them with Lying.
 */
#include "floor/cash_pile.h"

#include <algorithm>
#include <string>

#include "floor/collectable_item.h"
#include "floor/money_rotate.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/tween/tween.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(CashPile);

namespace {
// A place counts as free when its bundle no longer exists or has been collected.
bool Lying(const engine::Ref<CollectableItem>& ref) { return ref && !ref->IsCollected(); }
}  // namespace

// Settings below 1 count as 1, so there is always at least one place.
int CashPile::Capacity() const { return std::max(columns, 1) * std::max(rows, 1) * std::max(maxLayers, 1); }

int CashPile::Count() const {
    return static_cast<int>(std::count_if(places_.begin(), places_.end(), Lying));
}

// Counted in bundles, not objects: this exceeds Count once MakeRoom has raised a bundle on a full
// pile.
long long CashPile::Worth() const {
    long long worth = 0;
    for (const auto& ref : places_)
        if (Lying(ref)) worth += ref->Bundles();
    return worth;
}

std::vector<CollectableItem*> CashPile::Bundles() const {
    std::vector<CollectableItem*> out;
    for (const auto& ref : places_)
        if (Lying(ref)) out.push_back(ref.get());
    return out;
}

// With 3 columns and 2 rows, i = 8 gives layer 1, column 2, row 0: one spacingX to the right of
// the centre and half a spacingZ back. The grid turns with the transform, but layers rise along
// world up.
engine::Vector3 CashPile::PlacePosition(int i) const {
    const int cols = std::max(columns, 1);
    const int perLayer = cols * std::max(rows, 1);
    const int layer = i / perLayer;
    const int col = (i % perLayer) % cols;
    const int row = (i % perLayer) / cols;
    const engine::Transform* t = transform();
    const float x = (static_cast<float>(col) - 0.5f * static_cast<float>(cols - 1)) * spacingX;
    const float z = (static_cast<float>(row) - 0.5f * static_cast<float>(std::max(rows, 1) - 1)) * spacingZ;
    return t->position() + t->right() * x + t->forward() * z +
           engine::Vector3::up() * (baseHeight + layerHeight * static_cast<float>(layer));
}

// Gaps are filled from the lowest index before the pile grows. A result equal to the size of
// places_ means one new entry, which Receive adds; -1 means full.
int CashPile::FreePlace() const {
    for (int i = 0; i < static_cast<int>(places_.size()); ++i)
        if (!Lying(places_[static_cast<size_t>(i)])) return i;
    return static_cast<int>(places_.size()) < Capacity() ? static_cast<int>(places_.size()) : -1;
}

bool CashPile::MakeRoom() {
    if (FreePlace() >= 0) return true;
    // Full: a payment raises the bundles lying here in turn (every place holds one).
    const int n = static_cast<int>(places_.size());
    for (int tries = 0; tries < n; ++tries) {
        // The index carries over between calls, so with 4 bundles successive payments raise 0, 1,
        // 2, 3 and then 0 again.
        const int i = nextRaise_++ % n;
        nextRaise_ %= n;
        if (Lying(places_[static_cast<size_t>(i)])) {
            places_[static_cast<size_t>(i)]->AddBundles(1);
            return false;
        }
    }
    return false;  // unreachable: a pile without a free place has a bundle at every place
}

void CashPile::Receive(engine::GameObject* cash) {
    auto* item = cash ? cash->GetComponent<CollectableItem>() : nullptr;
    const int place = FreePlace();
    // Checked before anything is changed, so a refused object is left as it came.
    if (!item || place < 0) {
        engine::LogError(name() + ": CashPile got " + (item ? "a bundle with no place left" : "no cash bundle"));
        return;
    }
    if (place >= static_cast<int>(places_.size())) places_.resize(static_cast<size_t>(place) + 1);
    // The place is taken before the flight begins, so a bundle arriving meanwhile gets another
    // one.
    places_[static_cast<size_t>(place)] = item;

    // It moves by the tween, not by physics; its trigger stays for the cash sensor.
    if (auto* body = cash->GetComponent<engine::Rigidbody>()) body->setIsKinematic(true);
    std::vector<engine::Collider*> colliders;
    cash->GetComponents(colliders);
    for (engine::Collider* c : colliders)
        if (!c->isTrigger()) c->setEnabled(false);
    MoneyRotate* rotate = cash->GetComponent<MoneyRotate>();
    if (!rotate) rotate = cash->AddComponent<MoneyRotate>();
    cash->transform()->setEulerAngles({90.0f, 0.0f, 0.0f});
    rotate->FlyToPile(this);
    // The callback holds a Ref, not a bare pointer, because the bundle can be gone before the
    // flight ends.
    engine::Ref<MoneyRotate> landing = rotate;
    flyIn.StartDo(cash->transform(), PlacePosition(place)).OnComplete([landing] {
        if (landing) landing->LieOnPile();
    });
}

void CashPile::Reflect(engine::Reflector& r) {
    r.Field("columns", columns);
    r.Field("rows", rows);
    r.Field("maxLayers", maxLayers);
    r.Field("spacingX", spacingX);
    r.Field("spacingZ", spacingZ);
    r.Field("layerHeight", layerHeight);
    r.Field("baseHeight", baseHeight);
    r.Field("flyIn", flyIn);
}

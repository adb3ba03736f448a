/*
 * Keeps two parallel arrays, bundles and landing points, while each bundle stores its own index in
 * them. Joining and leaving therefore need no search.
 */
#include "floor/loose_cash.h"

#include "floor/money_rotate.h"

void LooseCash::Add(MoneyRotate& bundle, const engine::Vector3& at) {
    // A bundle already listed keeps its first entry.
    if (bundle.looseIndex_ >= 0) return;
    bundle.looseIndex_ = static_cast<int>(bundles_.size());
    bundles_.push_back(&bundle);
    at_.push_back(at);
}

void LooseCash::Remove(MoneyRotate& bundle) {
    const int i = bundle.looseIndex_;
    if (i < 0 || i >= static_cast<int>(bundles_.size()) || bundles_[i] != &bundle) return;
    // The last one takes the freed place.
    bundles_[i] = bundles_.back();
    at_[i] = at_.back();
    // Must come before the -1 below: when the last bundle is removed it replaces itself, and has
    // to end up unlisted.
    bundles_[i]->looseIndex_ = i;
    bundles_.pop_back();
    at_.pop_back();
    bundle.looseIndex_ = -1;
}

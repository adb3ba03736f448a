/*
 * Turns the running totals of the loaded stations into gains per window. Take reads the totals,
 * credits their rise over seen_ to one window and then moves seen_ up, so nothing is counted
 * twice. Sample limits how often that happens, and Flush repeats it for the last sample's window.
 * Totals sums the windows; RunTotals adds the rest not yet taken without storing it.
 */
#include "sim/factory_timeline.h"

#include <cmath>

#include "factory/package_producer.h"
#include "factory/parts_producer.h"
#include "factory/truck_producer.h"
#include "platform/world.h"

FactoryTimeline& FactoryTimeline::Current() {
    static FactoryTimeline timeline;
    return timeline;
}

void FactoryTimeline::Reset() { *this = FactoryTimeline(); }

FactoryTimeline::Counts FactoryTimeline::StationTotals(bool* anyStation) {
    Counts c{};
    bool any = false;
    for (PartsProducer* p : engine::FindObjectsOfType<PartsProducer>(true)) {
        c[PartsMade] += p->PartsMade();
        any = true;
    }
    for (PackageProducer* p : engine::FindObjectsOfType<PackageProducer>(true)) {
        c[BoxesPacked] += p->BoxesMade();
        any = true;
    }
    for (TruckProducer* t : engine::FindObjectsOfType<TruckProducer>(true)) {
        c[BoxesShipped] += t->BoxesSwallowed();
        c[TruckBundles] += t->BundlesThrown();
        any = true;
    }
    if (anyStation) *anyStation = any;
    return c;
}

FactoryTimeline::Counts FactoryTimeline::Totals() const {
    Counts sum{};
    for (const Counts& w : perWindow_)
        for (int i = 0; i < kCounts; ++i) sum[i] += w[i];
    return sum;
}

FactoryTimeline::Counts FactoryTimeline::RunTotals() const {
    Counts sum = Totals();
    const Counts now = StationTotals();
    // Same rule as in Take: with 7 seen, a total of 10 adds 3, while a total of 2 adds 2.
    for (int i = 0; i < kCounts; ++i) sum[i] += now[i] >= seen_[i] ? now[i] - seen_[i] : now[i];
    return sum;
}

void FactoryTimeline::Sample(double simSeconds) {
    // The tolerance lets a step that rounding left just short of the due time still sample.
    if (simSeconds + 1e-9 < nextSample_) return;
    nextSample_ = simSeconds + kSampleSeconds;
    lastSampleAt_ = simSeconds;
    Take(simSeconds);
}

void FactoryTimeline::Take(double simSeconds) {
    bool any = false;
    const Counts now = StationTotals(&any);
    sawFactory_ = sawFactory_ || any;
    // A window includes its start: 119.5 falls in window 0, 120.0 in window 1.
    const size_t window = static_cast<size_t>(std::floor(simSeconds / kWindowSeconds));
    // Windows skipped since the last take are filled with zeros.
    if (perWindow_.size() <= window) perWindow_.resize(window + 1, Counts{});
    for (int i = 0; i < kCounts; ++i) {
        // A total that fell belongs to new stations (another scene): all of it is new.
        const long long fresh = now[i] >= seen_[i] ? now[i] - seen_[i] : now[i];
        perWindow_[window][i] += fresh;
        seen_[i] = now[i];
    }
}

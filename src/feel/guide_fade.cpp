/*
 * Counts arrivals per step and derives from them whether the guide shows, with a small encore
 * budget that brings it back once the loop is learned.
 */
#include "feel/guide_fade.h"

#include <algorithm>

namespace {

constexpr GuideStep kLoop[] = {GuideStep::DropOff, GuideStep::Machine, GuideStep::MachineOutput, GuideStep::PickUp,
                               GuideStep::Cash};

}  // namespace

bool GuideFade::Learned() const {
    return std::all_of(std::begin(kLoop), std::end(kLoop), [this](GuideStep s) { return Arrivals(s) >= kTimesPerStep; });
}

void GuideFade::Learn() {
    for (GuideStep s : kLoop) Learn(s);
}

void GuideFade::Learn(GuideStep step) {
    int& n = arrivals_[static_cast<size_t>(step)];
    n = std::max(n, kTimesPerStep);
}

void GuideFade::NoteStall(bool stalled, float dt) {
    stalledFor_ = stalled ? stalledFor_ + dt : 0.0f;
    if (stalledFor_ < kStallSeconds) return;
    stalledFor_ = 0.0f;
    // A stall grants one arrival and never cuts short an encore still running.
    if (Learned() && encoreArrivals_ == 0) encoreArrivals_ = 1;
}

void GuideFade::Update(GuideStep step, bool arrived, int unlocked, float dt) {
    // The first frame only records the count, so stations already open are no unlock.
    if (unlocked_ >= 0 && unlocked > unlocked_ && Learned()) encoreArrivals_ = kTimesPerStep;
    unlocked_ = unlocked;
    if (arrived && step != GuideStep::None) {
        // Tested before the arrival is counted, so the one that completes the loop uses up no
        // encore.
        if (Shown() && Learned()) encoreArrivals_ = std::max(encoreArrivals_ - 1, 0);
        ++arrivals_[static_cast<size_t>(step)];
    }
    const float goal = Shown() && step != GuideStep::None ? 1.0f : 0.0f;
    const float change = dt / kFadeSeconds;
    alpha_ = alpha_ < goal ? std::min(alpha_ + change, goal) : std::max(alpha_ - change, goal);
}

// GuideFade: when the guide shows. A new player sees it until every step of
// the loop (drop-off, machine, machine output, pick-up, cash) has been
// reached kTimesPerStep times; something newly unlocked brings it back for
// the next kTimesPerStep arrivals. The picture fades in and out over
// kFadeSeconds.
#pragma once
#include <array>

#include "feel/guide_target.h"

class GuideFade {
public:
    static constexpr int kTimesPerStep = 3;
    static constexpr float kFadeSeconds = 0.6f;
    static constexpr float kStallSeconds = 8.0f;

    // Before Update, every frame: whether the player stands idle while
    // there is work to do.
    void NoteStall(bool stalled, float dt);

    // One frame: the current target's step, whether the player has just
    // reached it (once per target), and how many things are unlocked.
    void Update(GuideStep step, bool arrived, int unlocked, float dt);

    bool Learned() const;
    // Every step of the loop counted as reached kTimesPerStep times: a
    // player who has learned it before.
    void Learn();
    // That step counted as reached kTimesPerStep times (a step a player
    // coming back has learned before).
    void Learn(GuideStep step);
    bool Shown() const { return !Learned() || encoreArrivals_ > 0; }
    float Alpha() const { return alpha_; }
    int Arrivals(GuideStep step) const { return arrivals_[static_cast<size_t>(step)]; }

private:
    std::array<int, 7> arrivals_{};
    int unlocked_ = -1;        // -1 before the first frame
    int encoreArrivals_ = 0;   // arrivals left to show after an unlock or a stall
    float stalledFor_ = 0.0f;
    float alpha_ = 0.0f;
};

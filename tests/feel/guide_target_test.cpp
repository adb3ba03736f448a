// The guide's choice of the next target over the situations of the laundry
// loop, from plain floor views: what the player carries, what waits where,
// cash on the floor and what the money buys.
#include "feel/guide_target.h"

#include <gtest/gtest.h>

#include <functional>

using engine::Vector3;

namespace {

using Station = GuideView::Station;

// Two machines, one drop-off and one pick-up counter, each at a place of its own.
GuideView Shop() {
    // Every station has its own place, and a machine's input and output differ too (z 5 and z 3),
    // so a returned position shows which station and which side was chosen.
    GuideView v;
    v.player = {0, 0, 0};
    v.dropOffs = {{.input = {}, .output = {0, 0, 10}, .outputCount = 0}};
    v.machines = {{.input = {-4, 0, 5}, .output = {-4, 0, 3}, .inputCount = 0, .inputMax = 4},
                  {.input = {4, 0, 5}, .output = {4, 0, 3}, .inputCount = 0, .inputMax = 4}};
    v.pickUps = {{.input = {0, 0, -6}, .inputCount = 0, .inputMax = 5}};
    return v;
}

struct Case {
    const char* name;
    // Changes a fresh Shop() into the situation; whatever it leaves alone keeps the values set
    // there.
    std::function<void(GuideView&)> set;
    GuideStep step;
    Vector3 position;
};

}  // namespace

// Taken together the cases fix an order: carried dirty clothes come first, then carried clean
// ones, then cash. Cash beats a buy and a machine's output, and each of those beats the drop-off
// counter.
TEST(GuideTarget, PicksTheNextStepOfTheLoop) {
    const Case cases[] = {
        {"at the start: the drop-off counter, where dirty clothes come", [](GuideView&) {}, GuideStep::DropOff, {0, 0, 10}},
        {"hands empty, dirty clothes waiting", [](GuideView& v) { v.dropOffs[0].outputCount = 3; }, GuideStep::DropOff,
         {0, 0, 10}},
        {"the fuller of two drop-off counters", [](GuideView& v) {
             // The added counter holds 2 against 0 at the first, so taking simply the first
             // counter would fail.
             v.dropOffs.push_back({.output = {6, 0, 10}, .outputCount = 2});
         }, GuideStep::DropOff, {6, 0, 10}},
        {"carrying dirty: the least-filled machine", [](GuideView& v) {
             v.carriedDirty = 2;
             v.machines[0].inputCount = 3;
             v.machines[1].inputCount = 1;
         }, GuideStep::Machine, {4, 0, 5}},
        {"carrying dirty: a full machine is passed over", [](GuideView& v) {
             v.carriedDirty = 2;
             v.machines[0].inputCount = 2;
             v.machines[1].inputCount = 4;
         }, GuideStep::Machine, {-4, 0, 5}},
        {"carrying dirty, every machine full: the least-filled still (wait there)", [](GuideView& v) {
             v.carriedDirty = 1;
             // Both machines are full, 4 of 4 and 3 of 3, so the share filled cannot decide; the
             // lower count, 3, does.
             v.machines[0].inputMax = v.machines[0].inputCount = 4;
             v.machines[1].inputMax = 3, v.machines[1].inputCount = 3;
         }, GuideStep::Machine, {4, 0, 5}},
        {"carrying dirty and clean: the dirty go first", [](GuideView& v) {
             // Both machines are empty here, and the tie goes to the first in the list, at x -4.
             v.carriedDirty = 1;
             v.carriedClean = 1;
         }, GuideStep::Machine, {-4, 0, 5}},
        {"carrying clean: the pick-up counter", [](GuideView& v) { v.carriedClean = 3; }, GuideStep::PickUp, {0, 0, -6}},
        {"carrying clean: the pick-up counter with room", [](GuideView& v) {
             v.carriedClean = 3;
             v.pickUps[0].inputCount = 5;
             v.pickUps.push_back({.input = {5, 0, -6}, .inputCount = 1, .inputMax = 5});
         }, GuideStep::PickUp, {5, 0, -6}},
        {"clean clothes waiting at a machine", [](GuideView& v) {
             // Two dirty items wait against one clean, yet the machine's output wins: the kind of
             // work decides, not the amount.
             v.dropOffs[0].outputCount = 2;
             v.machines[1].outputCount = 1;
         }, GuideStep::MachineOutput, {4, 0, 3}},
        {"clean clothes waiting but the pick-up counter is full", [](GuideView& v) {
             // With no room at the pick-up counter the clean clothes could not be delivered, so
             // the guide falls back to the drop-off counter, even though nothing waits there yet.
             v.machines[1].outputCount = 1;
             v.pickUps[0].inputCount = 5;
         }, GuideStep::DropOff, {0, 0, 10}},
        {"cash on the floor: the nearest bundle", [](GuideView& v) {
             v.machines[1].outputCount = 1;
             // From the player at the origin the bundles lie about 8.5, 2.2 and 9.2 away. The
             // nearest stands in the middle of the list, so neither the first nor the last entry
             // would pass.
             v.cash = {{3, 0, -8}, {1, 0, -2}, {-2, 0, 9}};
         }, GuideStep::Cash, {1, 0, -2}},
        {"carrying, cash waits for empty hands", [](GuideView& v) {
             v.carriedClean = 1;
             v.cash = {{1, 0, -2}};
         }, GuideStep::PickUp, {0, 0, -6}},
        {"an affordable buy: the cheapest", [](GuideView& v) {
             v.money = 120;
             // 120 pays for the buys at 100 and 50 but not for 500. The two within reach are both
             // 8 away from the player, so only the price can decide between them.
             v.buys = {{{8, 0, 0}, 100}, {{-8, 0, 0}, 50}, {{0, 0, 20}, 500}};
             v.dropOffs[0].outputCount = 2;
         }, GuideStep::Unlock, {-8, 0, 0}},
        {"a buy the money does not reach is no target", [](GuideView& v) {
             v.money = 40;
             v.buys = {{{8, 0, 0}, 100}, {{-8, 0, 0}, 50}};
         }, GuideStep::DropOff, {0, 0, 10}},
        {"cash before a buy: picking it up may pay for more", [](GuideView& v) {
             v.money = 500;
             v.buys = {{{8, 0, 0}, 100}};
             v.cash = {{1, 0, -2}};
         }, GuideStep::Cash, {1, 0, -2}},
        {"no counters, no machines: nothing", [](GuideView& v) {
             v.dropOffs.clear();
             v.machines.clear();
             v.pickUps.clear();
             v.carriedDirty = 2;
         }, GuideStep::None, {0, 0, 0}},
        {"carrying clean with no pick-up counter: nothing", [](GuideView& v) {
             v.pickUps.clear();
             // The drop-off counter and machines are still there, but loaded hands are not sent to
             // fetch more; the answer is None with a zero position.
             v.carriedClean = 2;
         }, GuideStep::None, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so one situation's changes cannot leak into the next.
        GuideView v = Shop();
        c.set(v);
        const GuideTarget t = ChooseGuideTarget(v);
        // Comparing names makes a failure print the steps as words, and EXPECT lets the remaining
        // cases run after it.
        EXPECT_STREQ(GuideStepName(t.step), GuideStepName(c.step));
        EXPECT_EQ(t.position, c.position);
    }
}

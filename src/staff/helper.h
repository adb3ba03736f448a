// Helper: a hired laundry worker that runs the item chain by itself, on the
// staff errand (staff_errand.h): dirty clothes from the drop-off counters to
// the washing machines, clean clothes from the machines to the pick-up
// counters.
//
// Polling output asks the washing machines' clean clothes first, then the
// drop-off counters' dirty clothes. Dirty clothes go to the machine counting
// the fewest input items (ties: the earlier machine), clean clothes to the
// pick-up counter with room whose customers want the most beyond what it
// holds (ties: the earlier counter). Machines are reserved for a delivery;
// pick-up counters are not. A counter is left when its output is empty and
// its count says nothing more is coming; a machine when its output is empty.
//
// Walks re-check once a second.
//
// Time-out at the delivery target: after collectErrorTime seconds standing
// there with items left, the time-out is logged and, when the target can
// never take what the hand holds (wrong kind, gone, no capacity, or the
// sensor not in its input area), the reservation is released and the input
// poll starts again for the kind actually carried. A target that is only
// full is waited for.
//
// A template (isOriginHelper) never starts working; the HR station clears the
// flag on every clone before activating it.
#pragma once
#include "staff/staff_errand.h"

class Helper : public StaffErrand {
    ENGINE_COMPONENT(Helper)

    Helper();

    // Settings.
    bool isOriginHelper = false;

    // Starts the work cycle: the input poll with items in hand, else the output poll.
    void PollingControl() override;
    // Stops the helper's routines, drops the current target (and its input
    // reservation) and starts over. Keeps an output reservation and the
    // loading and unloading flags.
    void Interrupt();

    void Reflect(engine::Reflector& r) override;

private:
    // A hand that is not empty when the output poll asks: dirty clothes go on to a machine.
    bool StraightenHand() override;
    bool GiveUpStuckDelivery() override;
    void LogStuckDelivery() override;
    // Whether the delivery target could ever take something of the hand from here.
    bool TargetCanTakeHand() const;
};

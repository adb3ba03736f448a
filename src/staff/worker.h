// Worker: a factory hand placed in the scene, on the staff errand
// (staff_errand.h): parts from the parts producers to the package
// producers, boxes from the package producers to the trucks.
//
// Polling output asks the package producers' boxes first, then the parts
// producers; a parts producer is claimed even with an empty output, and the
// worker then waits there for its parts (one production interval at a time,
// a second more once it was sent walking) until its hand is full. A package
// producer is left when its output and its input have run empty. Every
// delivery target is reserved whether or not its input has room.
//
// Delivering: every collectErrorTime seconds (0 in the scene means 10) the
// worker logs that it is still waiting and checks what it carries: an item
// of another kind than the errand's releases the target and polls again for
// a target of the kind actually carried.
#pragma once
#include "staff/staff_errand.h"

class Worker : public StaffErrand {
    ENGINE_COMPONENT(Worker)

    Worker();

    // Starts the output poll when idle with an empty hand; otherwise does nothing.
    void PollingControl() override;

    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    // A carried item of another kind than nowHandleType: the input poll restarts for it.
    bool GiveUpStuckDelivery() override;
    void LogStuckDelivery() override;
};

// AutoDoor: the customers' entrance door. A customer entering its trigger
// zone opens it ("Open" true); any customer leaving closes it, even while
// another is still inside. The player entering is pushed out to the door's
// world -Z side (at the x and y where it entered) and held there, frame by
// frame, for as long as its controller's bounds still meet the door's.
#pragma once
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics/collider.h"
#include "platform/routine.h"

namespace engine {
class Animator;
}

class AutoDoor : public engine::Component {
    ENGINE_COMPONENT(AutoDoor)

    engine::Ref<engine::Animator> animator;  // bool "Open"

    engine::Collider* Collider() const { return collider_.get(); }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine PushOut();
    void SetOpen(bool open);

    engine::Ref<engine::Collider> collider_;
};

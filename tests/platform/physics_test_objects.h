// Small builders and an event recorder shared by the physics world tests.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/world_fixture.h"

namespace physics_test {

// One list for the whole program, as the static lives in an inline function. It outlasts a single
// test, so users have to clear it before they count on its contents.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Writes "<self>.enter(<other>)", "<self>.exit(<other>)" and "<self>.hit(<other tag>)".
class ContactRecorder : public engine::Component {
    ENGINE_COMPONENT(ContactRecorder)
    void OnTriggerEnter(engine::Collider& other) override { Log().push_back(name() + ".enter(" + other.name() + ")"); }
    void OnTriggerExit(engine::Collider& other) override { Log().push_back(name() + ".exit(" + other.name() + ")"); }
    // Logs the other side's tag, where the trigger callbacks log its name. Untagged objects
    // therefore can't be told apart in the log.
    void OnCollisionEnter(engine::Collision& c) override {
        Log().push_back(name() + ".hit(" + c.tag() + ")");
        last = c;
        ++hits;
    }
    // A copy of the latest collision, kept so that a test can look at it after the callback has
    // returned.
    engine::Collision last;
    int hits = 0;
};

// Each object built here carries a recorder, so both sides of a contact write to the log.
inline engine::GameObject* Thing(const std::string& name, const engine::Vector3& at, const std::string& tag = "") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->setPosition(at);
    // With no tag given the object keeps its default one, which shows up in the log as "Untagged".
    if (!tag.empty()) go->setTag(tag);
    go->AddComponent<ContactRecorder>();
    return go;
}

// size is the full edge length: {2, 2, 2} at the origin reaches from -1 to 1.
inline engine::BoxCollider* AddBox(engine::GameObject* go, const engine::Vector3& size, bool trigger) {
    auto* b = go->AddComponent<engine::BoxCollider>();
    b->setSize(size);
    b->setIsTrigger(trigger);
    return b;
}

// A trigger zone with no body.
inline engine::GameObject* Zone(const std::string& name, const engine::Vector3& at, const engine::Vector3& size) {
    engine::GameObject* go = Thing(name, at);
    AddBox(go, size, true);
    return go;
}

// A small mover: a sphere on a kinematic body, moved by setting its position.
inline engine::GameObject* Mover(const std::string& name, const engine::Vector3& at, float radius = 0.25f) {
    engine::GameObject* go = Thing(name, at);
    go->AddComponent<engine::SphereCollider>()->setRadius(radius);
    // Being kinematic keeps gravity and contacts from shifting it, so it stays where a test puts
    // it.
    go->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
    return go;
}

}  // namespace physics_test

/*
 * Links a component to its agent in the NavigationSystem's crowd. Wishes such as speed,
 * destination and the stopped flag are stored here first and passed on only while the agent is
 * registered, so they outlast a disabled spell. Live state such as velocity and path progress is
 * read from the crowd, with a fallback when there is none. The result of a crowd step comes back
 * through SyncFromCrowd, which writes the Transform and remembers the position written.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/nav/navigation_system.h"
#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshAgent);

// A World torn down frees objects without OnDisable; leave the crowd all the same.
NavMeshAgent::~NavMeshAgent() {
    if (system_) system_->Unregister(this);
}

// Null while unregistered; the methods below use this as their test for a disabled agent.
NavCrowd* NavMeshAgent::crowd() const { return system_ ? &system_->crowd() : nullptr; }

void NavMeshAgent::OnEnable() {
    if (World* w = World::Current()) w->GetSystem<NavigationSystem>().Register(this);
}

void NavMeshAgent::OnDisable() {
    // The place stays as the last move left it; the destination is kept for re-enabling.
    if (system_) system_->Unregister(this);
}

// The target is stored before anything can fail, so it stays recorded even when the answer is
// false.
bool NavMeshAgent::SetDestination(const Vector3& target) {
    destination_ = target;
    hasDestination_ = true;
    NavCrowd* c = crowd();
    if (!c) {
        LogWarning(fmt::format("NavMeshAgent of \"{}\": SetDestination on a disabled agent; it walks there once enabled",
                               name()));
        return false;
    }
    // A destination needs the mesh: one being built is waited for, so the answer is the real one.
    system_->WaitForBuild();
    system_->EnsureBuilt();
    return c->SetDestination(id_, target);
}

Vector3 NavMeshAgent::destination() const {
    // With a failed path the caller gets back the point asked for instead of the crowd's; with no
    // destination, the object's own position.
    if (NavCrowd* c = crowd(); c && c->PathState(id_) != NavAgentPathState::Failed && hasDestination_)
        return c->Destination(id_);
    return hasDestination_ ? destination_ : transform()->position();
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    if (NavCrowd* c = crowd()) c->ResetPath(id_);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    hasDestination_ = false;
    NavCrowd* c = crowd();
    if (!c) {
        LogWarning(fmt::format("NavMeshAgent of \"{}\": Warp on a disabled agent is ignored", name()));
        return false;
    }
    const bool placed = c->Warp(id_, position);
    // A refused warp still moves the Transform, to the raw position; an accepted one takes the
    // place the crowd gave the agent.
    const Vector3 at = placed ? c->Position(id_) : position;
    transform()->setPosition(at);
    // Read back instead of copied from `at`: under a parent, the world position can differ by
    // rounding, and lastWritten_ has to match what the Transform reports.
    lastWritten_ = transform()->position();
    return placed;
}

void NavMeshAgent::setSpeed(float v) {
    params_.speed = v;
    if (NavCrowd* c = crowd()) c->SetSpeed(id_, v);
}

void NavMeshAgent::setAcceleration(float v) {
    params_.acceleration = v;
    if (NavCrowd* c = crowd()) c->SetAcceleration(id_, v);
}

void NavMeshAgent::setRadius(float v) {
    params_.radius = v;
    if (NavCrowd* c = crowd()) c->SetRadius(id_, v);
}

void NavMeshAgent::setHeight(float v) {
    params_.height = v;
    // Sends the whole of params_, so the other setters must keep their fields current there, or a
    // change of height would undo an earlier change of speed.
    if (NavCrowd* c = crowd()) c->SetParams(id_, params_);
}

void NavMeshAgent::setObstacleAvoidance(bool v) {
    params_.avoidance = v;
    if (NavCrowd* c = crowd()) c->SetParams(id_, params_);
}

void NavMeshAgent::setIsStopped(bool v) {
    stopped_ = v;
    if (NavCrowd* c = crowd()) c->SetStopped(id_, v);
}

Vector3 NavMeshAgent::velocity() const {
    NavCrowd* c = crowd();
    return c ? c->Velocity(id_) : Vector3{};
}

void NavMeshAgent::setVelocity(const Vector3& v) {
    if (NavCrowd* c = crowd()) c->SetVelocity(id_, v);
}

float NavMeshAgent::remainingDistance() const {
    NavCrowd* c = crowd();
    return c ? c->RemainingDistance(id_) : NavCrowd::kInfinity;
}

bool NavMeshAgent::pathPending() const {
    NavCrowd* c = crowd();
    return c && c->PathPending(id_);
}

bool NavMeshAgent::hasPath() const {
    NavCrowd* c = crowd();
    if (!c) return false;
    const NavAgentPathState s = c->PathState(id_);
    // A partial path counts, though it ends short of the target; pending and failed ones do not.
    return s == NavAgentPathState::Complete || s == NavAgentPathState::Partial;
}

bool NavMeshAgent::isOnNavMesh() const {
    NavCrowd* c = crowd();
    return c && c->IsOnNavMesh(id_);
}

void NavMeshAgent::SyncFromCrowd(const NavCrowd& c, float dt) {
    Vector3 position, velocity;
    // Without a pose, both the Transform and lastWritten_ stay untouched.
    if (!c.Pose(id_, position, velocity)) return;
    Transform* t = transform();
    // The turn first: neither write reads what the other changes, and the turn clears every cached
    // value below, so the move finds them gone and walks the children no second time.
    const Vector3 flat{velocity.x, 0.0f, velocity.z};
    // The limit is on the squared speed, so it lies at 0.01 units a second: at 0.005 the square is
    // 0.000025 and the heading stays. Height is left out of `flat`, so a slope does not tilt the
    // agent.
    if (updateRotation_ && !(flat.sqrMagnitude() < 1e-4f)) {  // standing: keep the heading
        const Quaternion want = Quaternion::LookRotation(flat);
        // At 120 degrees a second and a dt of 0.05 the turn is at most 6 degrees. An angular speed
        // of zero or less turns at once.
        t->setRotation(angularSpeed_ > 0.0f ? Quaternion::RotateTowards(t->rotation(), want, angularSpeed_ * dt)
                                            : want);
    }
    t->setPosition(position);
    lastWritten_ = t->position();
}

void NavMeshAgent::Reflect(Reflector& r) {
    // Only the tuning values are listed; the destination and the stopped flag are run-time state
    // and are left out.
    r.Field("speed", params_.speed);
    r.Field("angularSpeed", angularSpeed_);
    r.Field("acceleration", params_.acceleration);
    r.Field("radius", params_.radius);
    r.Field("height", params_.height);
    r.Field("obstacleAvoidance", params_.avoidance);
    r.Field("updateRotation", updateRotation_);
}

}  // namespace engine

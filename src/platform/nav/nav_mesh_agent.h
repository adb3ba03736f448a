// NavMeshAgent: walks its object over the navmesh with the crowd of the
// World's NavigationSystem, moving the Transform and turning it to face the
// way it goes (at `angularSpeed` degrees a second).
//
// Enabled, it joins the crowd where its Transform stands; disabled, it leaves
// the crowd (others no longer steer round it) and stands where it was. It
// keeps its destination meanwhile: re-enabled, it walks on to it. Moving the
// Transform of an enabled agent from code places the agent there.
//
// remainingDistance is +infinity while no path is known (no destination, the
// path still being planned, or the agent disabled) and exactly 0 while the
// agent stands at its destination, so `remainingDistance == 0` is a reliable
// arrival test. velocity is exactly zero then too.
#pragma once
#include "platform/component.h"
#include "platform/math.h"
#include "platform/nav/nav_crowd.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent final : public Component {
    ENGINE_COMPONENT(NavMeshAgent)

    // False when the target is not near the navmesh or the agent is not on it
    // (a disabled agent keeps the destination for when it is enabled).
    bool SetDestination(const Vector3& target);
    Vector3 destination() const;
    void ResetPath();
    // Places the agent (and its Transform) at once, clearing its path; false off the navmesh.
    bool Warp(const Vector3& position);

    float speed() const { return params_.speed; }
    void setSpeed(float v);
    float acceleration() const { return params_.acceleration; }
    void setAcceleration(float v);
    float radius() const { return params_.radius; }
    void setRadius(float v);
    float height() const { return params_.height; }
    void setHeight(float v);
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float v) { angularSpeed_ = v; }
    bool obstacleAvoidance() const { return params_.avoidance; }
    void setObstacleAvoidance(bool v);
    bool updateRotation() const { return updateRotation_; }
    void setUpdateRotation(bool v) { updateRotation_ = v; }

    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const;
    bool isOnNavMesh() const;
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool v);

    ~NavMeshAgent() override;
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    // Called by the NavigationSystem.
    NavAgentId agentId() const { return id_; }
    const NavAgentParams& agentParams() const { return params_; }
    bool hasDestination() const { return hasDestination_; }
    Vector3 requestedDestination() const { return destination_; }
    void SyncFromCrowd(const NavCrowd& crowd, float dt);
    // The position this agent last wrote to its Transform.
    Vector3 lastWrittenPosition() const { return lastWritten_; }

private:
    friend class NavigationSystem;
    NavCrowd* crowd() const;

    NavAgentParams params_;
    float angularSpeed_ = 120.0f;
    bool updateRotation_ = true;
    bool stopped_ = false;
    bool hasDestination_ = false;
    Vector3 destination_{};
    NavAgentId id_{};
    NavigationSystem* system_ = nullptr;  // set while registered
    Vector3 lastWritten_{};
};

}  // namespace engine

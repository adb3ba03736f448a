// Agents walking a NavMesh together: a dtCrowd for steering, local obstacle
// avoidance and collision, fed by our own path planner so that path search
// keeps to an iteration budget per update.
//
// Agents are addressed by NavAgentId (slot + generation): an id whose agent
// was removed is dead and every call on it is ignored or gives the empty
// answer. Contract of one agent's path:
//   - SetDestination snaps the target to the nearest mesh point and makes the
//     path pending: remainingDistance is +infinity until the planner has found
//     a path (usually within the next Update);
//   - with a path, remainingDistance is the distance along it (the end is the
//     closest reachable point when the target cannot be reached);
//   - within `arrivalSnapDistance` of the end the agent is put exactly on it,
//     its velocity becomes zero and remainingDistance exactly 0, every update
//     it stays there; pushed away, it walks back;
//   - no destination, a failed one, Warp or ResetPath: +infinity.
// A changed speed caps the velocity at once; a rise is reached through the
// acceleration. Rebuilding the mesh re-seats every agent at its position and
// plans its destination again. A full crowd grows (agents are re-seated).
// Velocity-obstacle avoidance can lock a dense symmetric knot of agents (a
// ring all heading through its centre): an agent that wants to walk but has
// crept below a tenth of its speed for 0.75 s steps aside to its right, and
// since all of a knot do so the knot turns and unwinds.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_path_planner.h"
#include "platform/nav/nav_straight_path.h"

#include "DetourObstacleAvoidance.h"  // dtObstacleAvoidanceParams

class dtCrowd;
struct dtCrowdAgent;
class dtProximityGrid;
class dtPathCorridor;

namespace engine {

struct NavAgentId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = no agent
    bool valid() const { return generation != 0; }
    bool operator==(const NavAgentId&) const = default;
};

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;         // top speed, units/s
    float acceleration = 8.0f;  // units/s^2
    bool avoidance = true;      // steer round other agents (collisions are resolved either way)
};

enum class NavAgentPathState {
    None,      // no destination
    Pending,   // waiting for the planner
    Complete,  // walking to (or standing at) the destination
    Partial,   // walking to the closest reachable point
    Failed,    // the destination is not near the mesh or no path exists
};

struct NavCrowdSettings {
    float avoidancePredictionTime = 2.0f;    // seconds of look-ahead for avoidance
    int pathfindingIterationsPerFrame = 100;  // search steps per Update, shared by all agents
    float arrivalSnapDistance = 0.05f;        // closer than this to the end counts as there
    Vector3 destinationSearchExtents{4, 4, 4};  // half box searched for the nearest mesh point
    float maxStep = 0.05f;                    // longer updates are split into steps of this length
    int initialCapacity = 64;                 // agents before the crowd first grows
    float maxAgentRadius = 1.0f;              // sizes the neighbour grid
};

class NavCrowd {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings = {});
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // The agent starts at the nearest mesh point within a few radii; with no
    // mesh there it stays put (IsOnNavMesh false) and is placed when a mesh
    // built later reaches it.
    NavAgentId AddAgent(const Vector3& position, const NavAgentParams& params = {});
    void RemoveAgent(NavAgentId id);
    bool IsAlive(NavAgentId id) const;
    int agentCount() const { return alive_; }

    // False (and the path cleared) when the target is not near the mesh or the
    // agent is not on it.
    bool SetDestination(NavAgentId id, const Vector3& target);
    void ResetPath(NavAgentId id);
    // Places the agent at once, clearing its path; false if no mesh is near.
    bool Warp(NavAgentId id, const Vector3& position);

    void SetParams(NavAgentId id, const NavAgentParams& params);
    void SetSpeed(NavAgentId id, float speed);
    void SetAcceleration(NavAgentId id, float acceleration);
    void SetRadius(NavAgentId id, float radius);
    void SetVelocity(NavAgentId id, const Vector3& velocity);
    // A stopped agent keeps its path but does not walk it.
    void SetStopped(NavAgentId id, bool stopped);

    NavAgentParams params(NavAgentId id) const;
    Vector3 Position(NavAgentId id) const;
    Vector3 Velocity(NavAgentId id) const;
    Vector3 Destination(NavAgentId id) const;  // the snapped target, or the position without one
    float RemainingDistance(NavAgentId id) const;
    NavAgentPathState PathState(NavAgentId id) const;
    bool PathPending(NavAgentId id) const;
    bool IsOnNavMesh(NavAgentId id) const;
    bool IsStopped(NavAgentId id) const;

    // Measures every distance left to the first read: the NavigationSystem calls it before it
    // replaces the mesh, as the paths are gone with the old one.
    void SettleRemainingDistances() const;

    void SetAvoidancePredictionTime(float seconds);
    void SetPathfindingIterationsPerFrame(int iterations);
    float avoidancePredictionTime() const { return settings_.avoidancePredictionTime; }
    int pathfindingIterationsPerFrame() const { return settings_.pathfindingIterationsPerFrame; }
    const NavCrowdSettings& settings() const { return settings_; }

    // Plans paths within the iteration budget, then moves every agent by dt.
    void Update(float dt);

private:
    struct Slot {
        uint32_t generation = 1;
        bool alive = false;
        int crowdIndex = -1;  // -1: not on the mesh (or no mesh)
        NavAgentParams params;
        Vector3 position;
        Vector3 velocity;
        bool hasDestination = false;
        Vector3 requested;    // as asked, for re-planning after a rebuild
        Vector3 destination;  // snapped to the mesh, or the partial path's end
        dtPolyRef destinationRef = 0;
        NavAgentPathState pathState = NavAgentPathState::None;
        bool stopped = false;
        // The distance along the path, measured on demand: a walk whose end is farther as the crow
        // flies than every threshold the crowd tests leaves it to the first read (`remainingDue`),
        // measured on the corridor as the last move left it (every call that changes the corridor
        // sets the distance anew), so reads are exact.
        mutable float remaining = kInfinity;
        mutable bool remainingDue = false;
        float remainingFloor = 0.0f;  // below the path's length while it is due
        float stuckSeconds = 0.0f;  // wanting to walk but hardly moving
    };

    Slot* Find(NavAgentId id);
    const Slot* Find(NavAgentId id) const;
    void EnsureBound();
    void Rebind(int capacity);
    bool Seat(uint32_t index, const Vector3& position);
    void Unseat(Slot& s);
    void PushParams(const Slot& s);
    void ApplyAvoidance();
    bool Replan(uint32_t index);  // samples the requested target again, then plans
    void Plan(uint32_t index);
    void Install(const NavPlanResult& r);
    void UpdateFlags();
    void AfterMove(float dt);
    void Snap(Slot& s, dtCrowdAgent& ag);
    void BreakDeadlock(Slot& s, dtCrowdAgent& ag, float dt);
    float PathLength(const Slot& s) const;
    static constexpr int kMaxWallSegments = 8;  // walls an agent steers round
    // Detour's crowd update, our own loop over its pieces (nav_crowd_step.cpp).
    void StepCrowd(float dt);
    void OptimizeTopology(float dt);
    int Neighbours(int self) const;  // fills the neighbours of active_[self]
    void LookAhead(int crowdIndex, const dtCrowdAgent& ag);
    bool TakeCorners(int crowdIndex, dtCrowdAgent& ag);
    bool KnownLength(int crowdIndex, const dtCrowdAgent& ag, float& length) const;
    void SetRemaining(Slot& s, float d) const;
    static float DistanceFloor(const dtCrowdAgent& ag);
    bool RemainingAbove(const Slot& s, float d) const;
    float Remaining(const Slot& s) const;

    const NavMesh& mesh_;
    NavCrowdSettings settings_;
    uint32_t boundVersion_ = 0;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    dtNavMeshQuery* query_ = nullptr;
    dtProximityGrid* grid_ = nullptr;
    dtObstacleAvoidanceQuery* avoidance_ = nullptr;
    dtObstacleAvoidanceParams avoidanceParams_{};
    std::vector<dtCrowdAgent*> active_;  // this step's agents in the crowd, in index order
    std::vector<int> activeIndex_;       // their indices in the crowd
    // The straight path from where the last move left an agent, by crowd index: the corners of its
    // next step and, when they reach the end, its length; good while the corridor is the same.
    struct Ahead {
        float pos[3] = {}, target[3] = {};  // the corridor it was found from
        std::vector<dtPolyRef> path;
        NavStraightPath::End end;
        bool failed = false;
        int count = 0;  // as the path search gave them, before the corners' pruning
        float verts[4 * 3] = {};
        unsigned char flags[4] = {};
        dtPolyRef polys[4] = {};
        bool FoundFrom(const float* p, const float* t, const dtPathCorridor& c) const;
    };
    std::vector<Ahead> ahead_;
    NavStraightPath straight_;
    NavPathPlanner planner_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    int alive_ = 0;
    uint32_t steps_ = 0;  // Updates that moved the crowd
};

}  // namespace engine

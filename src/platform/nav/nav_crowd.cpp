#include "platform/nav/nav_crowd.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "DetourCommon.h"  // dtV* vector helpers
#include "DetourCrowd.h"
#include "DetourPathQueue.h"  // DT_PATHQ_INVALID
#include "DetourProximityGrid.h"
#include "platform/log.h"

namespace engine {

namespace {

constexpr int kQueryNodes = 512;
constexpr int kMaxStraight = 64;
constexpr unsigned char kUpdateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
// The shortcut to the corner after next is looked for on one step in this many (staggered over
// the agents): the ray cast was a tenth of the crowd's step, and a shortcut seen a few steps
// late costs a few centimetres of walk.
constexpr uint32_t kVisibilityEvery = 4;
// How far, in radii, an agent looks for neighbours and walls to steer around. The neighbour and
// wall look-ups and the avoidance samples cost in proportion to what lies inside it, so twelve
// radii (Detour's own demo) made the crowd the dearest part of a busy shop's frame; at six, staff
// knotted at a counter no longer spread out.
constexpr float kCollisionQueryRadii = 7.0f;

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }
void F(const Vector3& v, float* out) { out[0] = v.x; out[1] = v.y; out[2] = v.z; }

dtCrowdAgentParams ToDetour(const NavAgentParams& p, bool stopped) {
    dtCrowdAgentParams d{};
    d.radius = std::max(p.radius, 0.01f);
    d.height = std::max(p.height, 0.01f);
    d.maxAcceleration = std::max(p.acceleration, 0.0f);
    d.maxSpeed = stopped ? 0.0f : std::max(p.speed, 0.0f);
    d.collisionQueryRange = d.radius * kCollisionQueryRadii;
    d.pathOptimizationRange = d.radius * 30.0f;
    d.separationWeight = 0.0f;
    d.updateFlags = kUpdateFlags | DT_CROWD_OPTIMIZE_VIS | (p.avoidance ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    d.userData = nullptr;
    return d;
}

void ClampLength(float* v, float max) {
    const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // The zero test comes before the division. With max 0 a moving vector is scaled down to zero.
    if (len <= max || len <= 0.0f) return;
    const float k = max / len;
    v[0] *= k; v[1] *= k; v[2] *= k;
}

}  // namespace

NavCrowd::NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings)
    : mesh_(mesh), settings_(settings), query_(dtAllocNavMeshQuery()), avoidance_(dtAllocObstacleAvoidanceQuery()) {
    // Up to six neighbours and eight wall segments, as Detour's own crowd.
    if (!avoidance_ || !avoidance_->init(DT_CROWDAGENT_MAX_NEIGHBOURS, kMaxWallSegments)) {
        dtFreeObstacleAvoidanceQuery(avoidance_);
        avoidance_ = nullptr;
    }
    SetAvoidancePredictionTime(settings.avoidancePredictionTime);
    SetPathfindingIterationsPerFrame(settings.pathfindingIterationsPerFrame);
    settings_.initialCapacity = std::max(settings_.initialCapacity, 1);
    settings_.maxStep = settings_.maxStep > 0.0f ? settings_.maxStep : 0.05f;
    settings_.arrivalSnapDistance = std::max(settings_.arrivalSnapDistance, 0.0f);
}

NavCrowd::~NavCrowd() {
    dtFreeCrowd(crowd_);
    dtFreeProximityGrid(grid_);
    dtFreeObstacleAvoidanceQuery(avoidance_);
    dtFreeNavMeshQuery(query_);
}

NavCrowd::Slot* NavCrowd::Find(NavAgentId id) {
    if (!id.valid() || id.index >= slots_.size()) return nullptr;
    Slot& s = slots_[id.index];
    // Removing an agent raises the slot's generation, so a handle kept from before finds nothing
    // even after the slot has a new owner.
    return s.alive && s.generation == id.generation ? &s : nullptr;
}

const NavCrowd::Slot* NavCrowd::Find(NavAgentId id) const { return const_cast<NavCrowd*>(this)->Find(id); }

bool NavCrowd::IsAlive(NavAgentId id) const { return Find(id) != nullptr; }

// --- binding to the mesh -------------------------------------------------

void NavCrowd::EnsureBound() {
    // Another version means the mesh was rebuilt and the crowd may refer to the old one. Using the
    // larger capacity below keeps earlier growth.
    if (boundVersion_ == mesh_.version()) return;
    Rebind(std::max(capacity_, settings_.initialCapacity));
}

void NavCrowd::Rebind(int capacity) {
    // The old crowd may point at a freed mesh: drop it without asking it anything.
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    for (Slot& s : slots_) {
        s.crowdIndex = -1;
        SetRemaining(s, kInfinity);
        s.pathState = s.hasDestination ? NavAgentPathState::Failed : NavAgentPathState::None;
    }
    boundVersion_ = mesh_.version();
    if (!mesh_.valid()) {
        planner_.Init(nullptr);
        return;
    }
    crowd_ = dtAllocCrowd();
    dtFreeProximityGrid(grid_);
    grid_ = dtAllocProximityGrid();
    if (!crowd_ || !crowd_->init(capacity, settings_.maxAgentRadius, mesh_.detour()) || !avoidance_ || !grid_ ||
        !grid_->init(capacity * 4, settings_.maxAgentRadius * 3) ||
        dtStatusFailed(query_->init(mesh_.detour(), kQueryNodes)) || !planner_.Init(mesh_.detour())) {
        LogError("Nav crowd: could not initialise the crowd on the navmesh; agents stand still");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    capacity_ = capacity;
    ahead_.assign(capacity, Ahead{});
    straight_.Reset(mesh_.detour(), query_);
    ApplyAvoidance();
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.alive) continue;
        if (Seat(i, s.position) && s.hasDestination) Replan(i);
    }
}

bool NavCrowd::Seat(uint32_t index, const Vector3& position) {
    Slot& s = slots_[index];
    if (!crowd_) return false;
    // Looks at least 1 unit sideways and further for wide agents: a radius of 0.5 gives 1, a
    // radius of 0.8 gives 1.6.
    const float reach = std::max(2.0f * s.params.radius, 1.0f);
    const NavMeshHit hit = mesh_.SamplePosition(position, {reach, std::max(s.params.height, 1.0f), reach});
    // The slot stays alive but unseated at its old position; the next Rebind tries it again.
    if (!hit.hit) return false;
    float p[3];
    F(hit.position, p);
    const dtCrowdAgentParams dp = ToDetour(s.params, s.stopped);
    int idx = crowd_->addAgent(p, &dp);
    if (idx < 0) {
        // Full: grow and re-seat everyone (this one included).
        s.crowdIndex = -1;
        Rebind(capacity_ * 2);
        return s.crowdIndex >= 0;
    }
    s.crowdIndex = idx;
    // The slot takes the snapped point, which may differ from the one asked for, and the agent
    // starts at rest.
    s.position = hit.position;
    s.velocity = {};
    return true;
}

void NavCrowd::Unseat(Slot& s) {
    // Callers run EnsureBound first, so the index belongs to the present crowd and not to a
    // discarded one.
    if (crowd_ && s.crowdIndex >= 0) crowd_->removeAgent(s.crowdIndex);
    s.crowdIndex = -1;
}

void NavCrowd::PushParams(const Slot& s) {
    if (!crowd_ || s.crowdIndex < 0) return;
    const dtCrowdAgentParams dp = ToDetour(s.params, s.stopped);
    crowd_->updateAgentParameters(s.crowdIndex, &dp);
    dtCrowdAgent* ag = crowd_->getEditableAgent(s.crowdIndex);
    // A lower top speed holds from this frame on, not after braking.
    ClampLength(ag->vel, dp.maxSpeed);
    // For a stopped agent the limit is 0, so these calls clear its velocities and it halts at
    // once.
    ClampLength(ag->nvel, dp.maxSpeed);
    ClampLength(ag->dvel, dp.maxSpeed);
}

void NavCrowd::ApplyAvoidance() {
    dtObstacleAvoidanceParams& p = avoidanceParams_;
    p = {};
    p.velBias = 0.4f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = settings_.avoidancePredictionTime;
    p.gridSize = 33;
    // 30 sampled velocities an agent a step (45 at depth 3): the choice is as good in corridors this
    // wide, and avoidance was a sixth of a busy shop's frame. The count of divisions must stay odd:
    // with an even one Detour's sample pattern leaves one sample unset, and the walk then depends on
    // whatever the stack held (seeded runs stop repeating).
    constexpr int kAvoidanceDivs = 7;
    static_assert(kAvoidanceDivs % 2 == 1);
    p.adaptiveDivs = kAvoidanceDivs;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
}

// --- agents ----------------------------------------------------------------

NavAgentId NavCrowd::AddAgent(const Vector3& position, const NavAgentParams& params) {
    // Must come before the slot is marked alive; otherwise a rebuild here would seat the new agent
    // and the Seat call below would add it a second time.
    EnsureBound();
    uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    // The slot is reset, but its generation survives, so handles of an earlier owner stay dead.
    const uint32_t gen = s.generation;
    s = Slot{};
    s.generation = gen;
    s.alive = true;
    s.params = params;
    s.position = position;
    ++alive_;
    // A failed Seat still yields a live handle. Without a crowd there is no warning, as Rebind
    // will seat the agent once a mesh exists.
    if (crowd_ && !Seat(index, position))
        LogWarning(fmt::format("Nav agent: no navmesh near ({}, {}, {}); the agent stays where it is", position.x,
                               position.y, position.z));
    return NavAgentId{index, slots_[index].generation};
}

void NavCrowd::RemoveAgent(NavAgentId id) {
    Slot* s = Find(id);
    if (!s) return;
    EnsureBound();
    Unseat(*s);
    // Withdraws the request so that its result cannot reach the next owner of this slot.
    planner_.Cancel(id.index);
    s->alive = false;
    // After the largest value the count restarts at 1, skipping 0.
    s->generation = s->generation == UINT32_MAX ? 1 : s->generation + 1;
    free_.push_back(id.index);
    --alive_;
}

bool NavCrowd::SetDestination(NavAgentId id, const Vector3& target) {
    Slot* s = Find(id);
    if (!s) return false;
    EnsureBound();
    // The raw target is kept beside the snapped one, so after a mesh rebuild the original wish is
    // snapped again, not the old mesh's point.
    s->requested = target;
    // Stays set even if planning fails, which lets the next Rebind try again.
    s->hasDestination = true;
    return Replan(id.index);
}

bool NavCrowd::Replan(uint32_t index) {
    Slot& s = slots_[index];
    SetRemaining(s, kInfinity);
    const NavMeshHit hit = mesh_.SamplePosition(s.requested, settings_.destinationSearchExtents);
    if (!crowd_ || s.crowdIndex < 0 || !hit.hit) {
        if (crowd_ && s.crowdIndex >= 0) crowd_->resetMoveTarget(s.crowdIndex);
        planner_.Cancel(index);
        s.pathState = NavAgentPathState::Failed;
        s.destination = s.requested;
        s.destinationRef = 0;
        return false;
    }
    s.destination = hit.position;
    s.destinationRef = hit.polygon;
    s.pathState = NavAgentPathState::Pending;
    crowd_->resetMoveTarget(s.crowdIndex);  // brake while the path is planned
    Plan(index);
    return true;
}

// The caller must have a crowd and a seated agent. The slot index travels with the request as its
// owner, which is how Install finds its way back.
void NavCrowd::Plan(uint32_t index) {
    Slot& s = slots_[index];
    const dtCrowdAgent* ag = crowd_->getAgent(s.crowdIndex);
    planner_.Request(index, ag->corridor.getFirstPoly(), V(ag->npos), s.destinationRef, s.destination);
}

void NavCrowd::ResetPath(NavAgentId id) {
    Slot* s = Find(id);
    if (!s) return;
    EnsureBound();
    planner_.Cancel(id.index);
    if (crowd_ && s->crowdIndex >= 0) crowd_->resetMoveTarget(s->crowdIndex);
    s->hasDestination = false;
    s->pathState = NavAgentPathState::None;
    SetRemaining(*s, kInfinity);
}

bool NavCrowd::Warp(NavAgentId id, const Vector3& position) {
    Slot* s = Find(id);
    if (!s) return false;
    EnsureBound();
    planner_.Cancel(id.index);
    Unseat(*s);
    s->hasDestination = false;
    s->pathState = NavAgentPathState::None;
    SetRemaining(*s, kInfinity);
    s->position = position;
    s->velocity = {};
    return Seat(id.index, position);
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    Slot* s = Find(id);
    if (!s) return;
    EnsureBound();
    s->params = params;
    PushParams(*s);
    // PushParams may have cut the velocity to the new top speed; copying it makes Velocity agree
    // before the next Update.
    if (crowd_ && s->crowdIndex >= 0) s->velocity = V(crowd_->getAgent(s->crowdIndex)->vel);
}

// Changes one field in a copy and sends the whole set through SetParams, so the crowd is updated
// along the same route. The two setters below work alike.
void NavCrowd::SetSpeed(NavAgentId id, float speed) {
    if (const Slot* s = Find(id)) {
        NavAgentParams p = s->params;
        p.speed = speed;
        SetParams(id, p);
    }
}

void NavCrowd::SetAcceleration(NavAgentId id, float acceleration) {
    if (const Slot* s = Find(id)) {
        NavAgentParams p = s->params;
        p.acceleration = acceleration;
        SetParams(id, p);
    }
}

void NavCrowd::SetRadius(NavAgentId id, float radius) {
    if (const Slot* s = Find(id)) {
        NavAgentParams p = s->params;
        p.radius = radius;
        SetParams(id, p);
    }
}

void NavCrowd::SetVelocity(NavAgentId id, const Vector3& velocity) {
    Slot* s = Find(id);
    if (!s) return;
    EnsureBound();
    s->velocity = velocity;
    if (!crowd_ || s->crowdIndex < 0) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(s->crowdIndex);
    // Writes only the current velocity. The next crowd step steers from it towards the wanted one
    // within the acceleration limit, so a push fades by itself.
    F(velocity, ag->vel);
}

void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
    Slot* s = Find(id);
    if (!s || s->stopped == stopped) return;
    EnsureBound();
    // Set before PushParams, which reads it to choose a top speed of 0 or the normal one.
    s->stopped = stopped;
    PushParams(*s);
    if (stopped) s->velocity = {};
}

NavAgentParams NavCrowd::params(NavAgentId id) const {
    const Slot* s = Find(id);
    return s ? s->params : NavAgentParams{};
}

Vector3 NavCrowd::Position(NavAgentId id) const {
    const Slot* s = Find(id);
    return s ? s->position : Vector3{};
}

Vector3 NavCrowd::Velocity(NavAgentId id) const {
    const Slot* s = Find(id);
    return s ? s->velocity : Vector3{};
}

Vector3 NavCrowd::Destination(NavAgentId id) const {
    const Slot* s = Find(id);
    if (!s) return {};
    // Without a destination an agent's goal is where it stands.
    return s->hasDestination ? s->destination : s->position;
}

float NavCrowd::RemainingDistance(NavAgentId id) const {
    const Slot* s = Find(id);
    return s ? Remaining(*s) : kInfinity;
}

NavAgentPathState NavCrowd::PathState(NavAgentId id) const {
    const Slot* s = Find(id);
    return s ? s->pathState : NavAgentPathState::None;
}

bool NavCrowd::PathPending(NavAgentId id) const { return PathState(id) == NavAgentPathState::Pending; }

bool NavCrowd::IsOnNavMesh(NavAgentId id) const {
    const Slot* s = Find(id);
    // After a mesh rebuild this is false until the crowd has been bound to the new version.
    return s && s->crowdIndex >= 0 && boundVersion_ == mesh_.version();
}

bool NavCrowd::IsStopped(NavAgentId id) const {
    const Slot* s = Find(id);
    return s && s->stopped;
}

// --- settings --------------------------------------------------------------

void NavCrowd::SetAvoidancePredictionTime(float seconds) {
    // Written as a negated comparison so that NaN is caught too.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        LogWarning(fmt::format("Nav crowd: avoidance prediction time {} must be above 0; 0.001 is used", seconds));
        seconds = 0.001f;
    }
    settings_.avoidancePredictionTime = seconds;
    ApplyAvoidance();
}

void NavCrowd::SetPathfindingIterationsPerFrame(int iterations) {
    // With no iterations per frame, pending paths would never be finished.
    if (iterations < 1) {
        LogWarning(fmt::format("Nav crowd: path-finding iterations per frame {} must be at least 1; 1 is used", iterations));
        iterations = 1;
    }
    settings_.pathfindingIterationsPerFrame = iterations;
}

// --- the frame ---------------------------------------------------------------

void NavCrowd::Install(const NavPlanResult& r) {
    if (r.owner >= slots_.size()) return;
    Slot& s = slots_[r.owner];
    // A result can arrive late; it counts only if the slot is still alive, seated and waiting.
    if (!s.alive || s.crowdIndex < 0 || s.pathState != NavAgentPathState::Pending) return;
    if (r.status == NavPlanStatus::Failed) {
        s.pathState = NavAgentPathState::Failed;
        return;
    }
    dtCrowdAgent* ag = crowd_->getEditableAgent(s.crowdIndex);
    // The agent may have drifted while braking; start the path where it stands now.
    const dtPolyRef here = ag->corridor.getFirstPoly();
    // Skips the polygons already passed. With path A, B, C, D and the agent on C, k is 2 and the
    // corridor becomes C, D.
    int k = 0;
    while (k < r.pathCount && r.path[k] != here) ++k;
    // The agent has left the planned path, so a new one is requested from its present polygon and
    // the state remains Pending.
    if (k == r.pathCount) {
        Plan(r.owner);
        return;
    }
    float end[3];
    F(r.end, end);
    ag->corridor.setCorridor(end, r.path + k, r.pathCount - k);
    // The nearby wall segments were gathered for the old corridor; resetting makes the crowd
    // collect them afresh.
    ag->boundary.reset();
    ag->partial = r.status == NavPlanStatus::Partial;
    // From here on the fields are set as if the crowd had found the path by itself, so it follows
    // the corridor at once and sends no request of its own.
    ag->targetRef = r.path[r.pathCount - 1];
    dtVcopy(ag->targetPos, end);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    // For a partial path this is the reachable end, short of the point asked for.
    s.destination = r.end;
    s.destinationRef = ag->targetRef;
    s.pathState = r.status == NavPlanStatus::Partial ? NavAgentPathState::Partial : NavAgentPathState::Complete;
}

// Adds up the stretches between the corners of the shortest line through the corridor: corners (0,
// 0, 0), (3, 0, 0) and (3, 0, 4) give 3 + 4 = 7. If no corners can be found, it falls back to the
// straight distance.
float NavCrowd::PathLength(const Slot& s) const {
    const dtCrowdAgent* ag = crowd_->getAgent(s.crowdIndex);
    const int n = ag->corridor.getPathCount();
    // Polygons are convex, so within a single one the straight line is the path.
    if (n <= 1) return dtVdist(ag->npos, ag->targetPos);
    float pts[kMaxStraight * 3];
    int count = 0;
    if (dtStatusFailed(query_->findStraightPath(ag->npos, ag->targetPos, ag->corridor.getPath(), n, pts, nullptr,
                                                nullptr, &count, kMaxStraight)) ||
        count == 0)
        return dtVdist(ag->npos, ag->targetPos);
    float len = dtVdist(ag->npos, pts);
    for (int i = 1; i < count; ++i) len += dtVdist(&pts[(i - 1) * 3], &pts[i * 3]);
    // A straight path cut short by the buffer: the rest as the crow flies.
    return len + dtVdist(&pts[(count - 1) * 3], ag->targetPos);
}

void NavCrowd::SetRemaining(Slot& s, float d) const {
    s.remaining = d;
    s.remainingDue = false;
}

// Any path is at least as long as the straight line to its end; the margin covers the rounding
// of PathLength's sum.
float NavCrowd::DistanceFloor(const dtCrowdAgent& ag) {
    return dtVdist(ag.npos, ag.targetPos) * (1.0f - 1e-4f) - 1e-4f;
}

bool NavCrowd::RemainingAbove(const Slot& s, float d) const {
    return (s.remainingDue && s.remainingFloor > d) || Remaining(s) > d;
}

float NavCrowd::Remaining(const Slot& s) const {
    if (s.remainingDue) {
        // The corridor is as the last move left it (every call that changes it sets the distance
        // anew); on a replaced mesh that was not settled first, the path is gone.
        s.remaining = crowd_ && s.crowdIndex >= 0 && boundVersion_ == mesh_.version() ? PathLength(s) : kInfinity;
        s.remainingDue = false;
    }
    return s.remaining;
}

void NavCrowd::SettleRemainingDistances() const {
    for (const Slot& s : slots_)
        if (s.alive && s.remainingDue) Remaining(s);
}

void NavCrowd::BreakDeadlock(Slot& s, dtCrowdAgent& ag, float dt) {
    constexpr float kStuckAfter = 0.75f;
    const float speed = s.stopped ? 0.0f : s.params.speed;
    const bool wants = speed > 0.0f && RemainingAbove(s, settings_.arrivalSnapDistance);
    if (!wants || dtVlen(ag.vel) >= 0.1f * speed) {
        s.stuckSeconds = 0.0f;
        return;
    }
    s.stuckSeconds += dt;
    if (s.stuckSeconds < kStuckAfter) return;
    s.stuckSeconds = 0.0f;
    const float* ahead = ag.ncorners > 0 ? ag.cornerVerts : ag.targetPos;
    float dir[3] = {ahead[0] - ag.npos[0], 0.0f, ahead[2] - ag.npos[2]};
    const float len = std::sqrt(dir[0] * dir[0] + dir[2] * dir[2]);
    if (len < 1e-4f) return;
    const float k = 0.5f * speed / len;
    dtVset(ag.vel, dir[2] * k, 0.0f, -dir[0] * k);  // to the right of the way ahead
}

// Within the snap distance of the end: put exactly on it, standing.
void NavCrowd::Snap(Slot& s, dtCrowdAgent& ag) {
    if (s.remaining > settings_.arrivalSnapDistance) return;
    ag.corridor.movePosition(ag.targetPos, query_, crowd_->getFilter(0));
    dtVcopy(ag.npos, ag.targetPos);
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
    s.remaining = 0.0f;
}

void NavCrowd::AfterMove(float dt) {
    for (Slot& s : slots_) {
        if (!s.alive || s.crowdIndex < 0) continue;
        dtCrowdAgent* ag = crowd_->getEditableAgent(s.crowdIndex);
        const bool walking = s.pathState == NavAgentPathState::Complete || s.pathState == NavAgentPathState::Partial;
        if (walking && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) s.pathState = NavAgentPathState::Failed;
        if (!walking || ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
            // No path, or the crowd re-planning on its own: distance unknown.
            SetRemaining(s, kInfinity);
        } else {
            float known = 0.0f;
            const bool measured = KnownLength(s.crowdIndex, *ag, known);
            const float floor = DistanceFloor(*ag);
            if (!measured && floor > std::max(settings_.arrivalSnapDistance, 2.0f * s.params.radius)) {
                // Farther than every threshold tested before the next move: measured when read.
                s.remainingDue = true;
                s.remainingFloor = floor;
            } else {
                SetRemaining(s, measured ? known : PathLength(s));
                Snap(s, *ag);
            }
        }
        if (walking) BreakDeadlock(s, *ag, dt);
        else s.stuckSeconds = 0.0f;
        s.position = V(ag->npos);
        s.velocity = V(ag->vel);
    }
}

// Detour's avoidance also shies from mesh borders, which the mesh already
// keeps an agent radius from walls: a lone agent would hover short of a target
// by a wall. Avoidance is for other agents, so it is on only with neighbours
// about and off for the last two radii to the goal (collisions still resolve).
void NavCrowd::UpdateFlags() {
    ++steps_;
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.alive || s.crowdIndex < 0) continue;
        dtCrowdAgent* ag = crowd_->getEditableAgent(s.crowdIndex);
        const bool avoid = s.params.avoidance && ag->nneis > 0 && RemainingAbove(s, 2.0f * s.params.radius);
        const bool look = (steps_ + i) % kVisibilityEvery == 0;
        ag->params.updateFlags = kUpdateFlags | (avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0) | (look ? DT_CROWD_OPTIMIZE_VIS : 0);
    }
}

void NavCrowd::Update(float dt) {
    EnsureBound();
    if (!crowd_) return;
    planner_.Update(settings_.pathfindingIterationsPerFrame, [this](const NavPlanResult& r) { Install(r); });
    if (dt > 0.0f && std::isfinite(dt)) {
        UpdateFlags();
        const int steps = std::max(1, static_cast<int>(std::ceil(dt / settings_.maxStep - 1e-4f)));
        const float h = dt / static_cast<float>(steps);
        for (int i = 0; i < steps; ++i) StepCrowd(h);
    }
    AfterMove(dt);
}

}  // namespace engine

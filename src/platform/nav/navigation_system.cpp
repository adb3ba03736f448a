/*
 * Keeps one navmesh in step with the sources of the loaded scenes and moves the registered agents
 * over it. Scene events and new settings only set dirty_; EnsureBuilt, run by Step and Register,
 * is where a finished background build lands and a dirty mesh is rebuilt. Rebuild collects the
 * sources into a geometry and a signature of floats, and the signature decides whether the mesh,
 * or a build already started, can stay. Step then warps agents moved from outside, advances the
 * crowd and lets agents read their results back. The free functions at the end forward to the
 * current World's system.
 */
#include "platform/nav/navigation_system.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/scene_manager.h"

namespace engine {

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    if (pending_.valid()) pending_.wait();
    // An agent that outlives the system keeps a null pointer, not a dangling one.
    for (NavMeshAgent* a : agents_) a->system_ = nullptr;
}

void NavigationSystem::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Tweens) return;
    Step(world.time().deltaTime);
}

void NavigationSystem::OnSceneLoaded(World&, Scene) { dirty_ = true; }

void NavigationSystem::OnSceneUnloading(World&, Scene scene) {
    // The scene's objects go right after this call; the rebuild waits for its next use.
    unloadingScene_ = scene.handle();
    dirty_ = true;
}

void NavigationSystem::SetBuildSettings(const NavBuildSettings& s) {
    // Landing the build first matters: adopted later, it would bring back a signature made under
    // the old settings.
    WaitForBuild();
    buildSettings_ = s;
    // With no signature to match, unchanged sources are still rebuilt under the new settings.
    signature_.clear();
    dirty_ = true;
}

void NavigationSystem::EnsureBuilt() {
    // The zero timeout polls without blocking the frame. Adopting comes before the dirty check, so
    // Rebuild compares against the newest mesh.
    if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) AdoptPending();
    if (dirty_) Rebuild();
}

void NavigationSystem::SetBackgroundBuilds(bool on) {
    if (!on) WaitForBuild();
    background_ = on;
}

void NavigationSystem::WaitForBuild() {
    if (pending_.valid()) AdoptPending();
}

void NavigationSystem::AdoptPending() {
    // get() empties the future, so buildUnderWay() is false from here on.
    NavBuildOutput out = pending_.get();
    crowd_.SettleRemainingDistances();
    const NavBuildStatus status = mesh_.Adopt(std::move(out), pendingSettings_);
    // After a failure the signature stays empty, which no source set with a floor can equal, so
    // the next Rebuild tries again.
    signature_ = status == NavBuildStatus::Ok ? std::move(pendingSignature_) : std::vector<float>{};
    pendingSignature_.clear();
    if (status != NavBuildStatus::Ok) mesh_.Clear();
}

NavBuildStatus NavigationSystem::Rebuild() {
    dirty_ = false;
    World* world = World::Current();
    if (!world) return NavBuildStatus::NoFloor;
    std::vector<NavMeshSource*> sources;
    for (SceneData* scene : world->scenes().LoadedScenes()) {
        if (scene->handle == unloadingScene_) continue;
        for (GameObject* root : scene->roots)
            if (root && !root->destroyQueued()) root->GetComponentsInChildren(sources, true);
    }
    // The exclusion lasts for this one collection.
    unloadingScene_ = 0;
    NavGeometry geometry;
    std::vector<float> signature;
    for (NavMeshSource* s : sources) {
        const NavBox box = s->WorldBox();
        switch (s->kind()) {
            case NavSourceKind::Floor: geometry.AddFloorBox(box); break;
            case NavSourceKind::Obstacle: geometry.AddObstacleBox(box); break;
            default:
                LogError(fmt::format("NavMeshSource on \"{}\": kind {} is neither 0 (floor) nor 1 (obstacle); it is left out",
                                     s->name(), static_cast<int>(s->kind())));
                // Continues the loop, so the source enters neither the geometry nor the signature.
                continue;
        }
        const Quaternion& r = box.rotation;
        // Eleven floats per source, so two boxes give 22. The comparison is exact and follows
        // collection order: the same boxes in another order count as a change.
        signature.insert(signature.end(), {static_cast<float>(s->kind()), box.center.x, box.center.y, box.center.z,
                                           box.size.x, box.size.y, box.size.z, r.x, r.y, r.z, r.w});
    }
    // The same sources as the build under way: it stays.
    if (pending_.valid() && signature == pendingSignature_ && geometry.HasFloor()) return NavBuildStatus::Ok;
    // Anything else supersedes it: its mesh is taken now and replaced below when the sources differ.
    WaitForBuild();
    if (!geometry.HasFloor()) {
        // A scene without navigation (a loading screen, the interface) is no error.
        crowd_.SettleRemainingDistances();
        mesh_.Clear();
        signature_.clear();
        return NavBuildStatus::NoFloor;
    }
    // Loading another scene beside the level (the interface) changes nothing: keep mesh and paths.
    if (mesh_.valid() && signature == signature_) return NavBuildStatus::Ok;
    if (background_) {
        // Built beside the frames; until it lands, agents wait where they stand
        // and their destinations are planned as soon as it does.
        pendingSettings_ = buildSettings_;
        // Kept apart from signature_, which goes on describing the mesh in place until the build
        // is adopted.
        pendingSignature_ = std::move(signature);
        // The worker owns its geometry and a copy of the settings, so it touches no member while
        // frames go on.
        pending_ = std::async(std::launch::async, [geometry = std::move(geometry), settings = buildSettings_] {
            return BuildNavMesh(geometry, settings);
        });
        return NavBuildStatus::Ok;
    }
    crowd_.SettleRemainingDistances();
    const NavBuildStatus status = mesh_.Build(geometry, buildSettings_);
    signature_ = status == NavBuildStatus::Ok ? std::move(signature) : std::vector<float>{};
    // Another scene's mesh must not linger: without a mesh agents stand still.
    if (status != NavBuildStatus::Ok) mesh_.Clear();
    return status;
}

void NavigationSystem::Register(NavMeshAgent* agent) {
    if (std::find(agents_.begin(), agents_.end(), agent) != agents_.end()) return;
    EnsureBuilt();
    agents_.push_back(agent);
    agent->system_ = this;
    agent->id_ = crowd_.AddAgent(agent->transform()->position(), agent->params_);
    crowd_.SetStopped(agent->id_, agent->stopped_);
    agent->lastWritten_ = agent->transform()->position();
    // A destination set before joining was held by the agent and is passed on now.
    if (agent->hasDestination_) crowd_.SetDestination(agent->id_, agent->destination_);
}

void NavigationSystem::Unregister(NavMeshAgent* agent) {
    auto it = std::find(agents_.begin(), agents_.end(), agent);
    if (it == agents_.end()) return;
    agents_.erase(it);
    crowd_.RemoveAgent(agent->id_);
    agent->id_ = {};
    agent->system_ = nullptr;
}

void NavigationSystem::Step(float dt) {
    EnsureBuilt();
    // A Transform moved by code since our last write places its agent there.
    for (NavMeshAgent* a : agents_) {
        const Vector3 now = a->transform()->position();
        // Offsets up to 0.001 are ignored: 0.0008 leaves the agent alone, 0.002 warps it.
        if (Vector3::Distance(now, a->lastWritten_) <= 1e-3f) continue;
        crowd_.Warp(a->id_, now);
        a->lastWritten_ = now;
        if (a->hasDestination_) crowd_.SetDestination(a->id_, a->destination_);
    }
    crowd_.Update(dt);
    for (NavMeshAgent* a : agents_) a->SyncFromCrowd(crowd_, dt);
}

namespace Navigation {

namespace {
NavigationSystem* System() {
    World* w = World::Current();
    return w ? &w->GetSystem<NavigationSystem>() : nullptr;
}
}  // namespace

float avoidancePredictionTime() {
    NavigationSystem* s = System();
    return s ? s->avoidancePredictionTime() : NavCrowdSettings{}.avoidancePredictionTime;
}

// Without a current World the value is dropped.
void SetAvoidancePredictionTime(float seconds) {
    if (NavigationSystem* s = System()) s->SetAvoidancePredictionTime(seconds);
}

int pathfindingIterationsPerFrame() {
    NavigationSystem* s = System();
    return s ? s->pathfindingIterationsPerFrame() : NavCrowdSettings{}.pathfindingIterationsPerFrame;
}

void SetPathfindingIterationsPerFrame(int iterations) {
    if (NavigationSystem* s = System()) s->SetPathfindingIterationsPerFrame(iterations);
}

NavBuildStatus Rebuild() {
    NavigationSystem* s = System();
    if (!s) return NavBuildStatus::NoFloor;
    NavBuildStatus status = s->Rebuild();
    // A background Rebuild returns Ok once started, so this blocks until it lands. A failed build
    // leaves the mesh cleared, hence validity gives the outcome.
    if (s->buildUnderWay()) {
        s->WaitForBuild();
        status = s->mesh().valid() ? NavBuildStatus::Ok : NavBuildStatus::Failed;
    }
    return status;
}

}  // namespace Navigation

}  // namespace engine

// NavigationSystem: the World's navmesh and crowd.
//
// The mesh is built from the NavMeshSource components of every loaded scene
// (inactive objects included) when it is first needed after a scene loaded
// or unloaded: by an agent joining, a destination being set, or the frame.
// Sources unchanged since the last build (another scene loaded beside the
// level) keep the mesh and every agent's path.
// The windowed game builds on a worker thread (SetBackgroundBuilds); a
// destination asked for while that build is under way waits for it.
// Agents move in the frame's tween phase, after Update and the routines, so
// what Update asks of an agent (a destination, a speed) shows in the same
// frame, and what it reads (position, remaining distance) is the last move.
//
// The two global settings, avoidance prediction time and path-finding
// iterations per frame, go straight to the crowd (see NavCrowd) and stay
// across scene changes; `Navigation::` reaches them on the current World.
#pragma once
#include <future>
#include <vector>

#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_mesh.h"
#include "platform/world.h"

namespace engine {

class NavMeshAgent;

class NavigationSystem final : public WorldSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    void OnPhase(FramePhase phase, World& world) override;
    void OnSceneLoaded(World& world, Scene scene) override;
    void OnSceneUnloading(World& world, Scene scene) override;

    // Marks the mesh for a rebuild at its next use.
    void RequestRebuild() { dirty_ = true; }
    // Builds now from the sources of the loaded scenes (nothing to do when they are
    // unchanged); on failure the mesh is cleared and agents stand still.
    NavBuildStatus Rebuild();
    // Takes a finished background build, then rebuilds if the sources changed.
    void EnsureBuilt();
    // The windowed game builds the mesh on a worker thread, off the frame
    // that activates the level: Rebuild then starts the build and returns Ok,
    // the mesh stays as it was (none at first) and agents stand still until a
    // later frame's EnsureBuilt takes the result. Off (headless runs, tests):
    // Rebuild builds at once.
    void SetBackgroundBuilds(bool on);
    bool buildUnderWay() const { return pending_.valid(); }
    // Blocks until a background build under way has landed in the mesh.
    void WaitForBuild();
    void SetBuildSettings(const NavBuildSettings& s);
    const NavBuildSettings& buildSettings() const { return buildSettings_; }

    void SetAvoidancePredictionTime(float seconds) { crowd_.SetAvoidancePredictionTime(seconds); }
    float avoidancePredictionTime() const { return crowd_.avoidancePredictionTime(); }
    void SetPathfindingIterationsPerFrame(int n) { crowd_.SetPathfindingIterationsPerFrame(n); }
    int pathfindingIterationsPerFrame() const { return crowd_.pathfindingIterationsPerFrame(); }

    // Moves every enabled agent by dt (the tween phase calls it with the frame's deltaTime).
    void Step(float dt);

    NavMesh& mesh() { return mesh_; }
    NavCrowd& crowd() { return crowd_; }
    int agentCount() const { return static_cast<int>(agents_.size()); }

    // Called by the agents.
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);

private:
    NavMesh mesh_;
    NavCrowd crowd_{mesh_};
    NavBuildSettings buildSettings_;
    std::vector<NavMeshAgent*> agents_;
    bool dirty_ = true;
    std::vector<float> signature_;  // the sources the mesh was built from
    int unloadingScene_ = 0;  // a scene being unloaded: its sources no longer count
    bool background_ = false;
    std::future<NavBuildOutput> pending_;
    std::vector<float> pendingSignature_;
    NavBuildSettings pendingSettings_;

    void AdoptPending();
};

namespace Navigation {
float avoidancePredictionTime();
void SetAvoidancePredictionTime(float seconds);
int pathfindingIterationsPerFrame();
void SetPathfindingIterationsPerFrame(int iterations);
// Rebuilds the current World's navmesh from the loaded scenes now.
NavBuildStatus Rebuild();
}  // namespace Navigation

}  // namespace engine

// First-come path planning with a shared budget of search iterations per
// update, so that many agents asking at once spread the cost over frames.
//
// One search runs at a time (Detour's sliced A*); a request waits its turn
// in the queue. A request is keyed by its owner; a newer request of the same
// owner replaces the older one, and a finished path is handed out only for
// the newest request. Paths hold at most kMaxPath polygons; a longer search
// ends partial at the best node found.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "platform/math.h"

namespace engine {

enum class NavPlanStatus {
    Complete,  // reaches the requested polygon
    Partial,   // ends at the polygon closest to it
    Failed,    // start or end invalid, or the search failed
};

struct NavPlanResult {
    uint32_t owner = 0;
    NavPlanStatus status = NavPlanStatus::Failed;
    const dtPolyRef* path = nullptr;  // valid during the callback only
    int pathCount = 0;
    Vector3 end;  // the requested end, or the closest point on the last polygon when partial
};

class NavPathPlanner {
public:
    static constexpr int kMaxPath = 255;  // a crowd corridor holds fewer than 256 polygons

    NavPathPlanner();
    ~NavPathPlanner();
    NavPathPlanner(const NavPathPlanner&) = delete;
    NavPathPlanner& operator=(const NavPathPlanner&) = delete;

    // Drops every request. `maxNodes` bounds one search's memory.
    bool Init(const dtNavMesh* mesh, int maxNodes = 2048);

    void Request(uint32_t owner, dtPolyRef startRef, const Vector3& start, dtPolyRef endRef, const Vector3& end);
    void Cancel(uint32_t owner);
    bool IsQueued(uint32_t owner) const;
    int queued() const { return static_cast<int>(queue_.size()) + (running_ ? 1 : 0); }

    // Spends at most `iterations` search steps (at least one), calling `done`
    // for every search that finishes. Returns the steps spent.
    int Update(int iterations, const std::function<void(const NavPlanResult&)>& done);

private:
    struct Job {
        uint32_t owner = 0;
        dtPolyRef startRef = 0;
        dtPolyRef endRef = 0;
        Vector3 start;
        Vector3 end;
    };
    void Finish(const Job& job, dtStatus status, const std::function<void(const NavPlanResult&)>& done);

    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    std::deque<Job> queue_;
    Job current_;
    bool running_ = false;
    dtPolyRef path_[kMaxPath] = {};
};

}  // namespace engine

/*
 * Runs queued path searches one after another within a step budget. Request queues a job; Update
 * starts the front one, advances it and reports through the callback by way of Finish, keeping an
 * unfinished search in current_ and running_ for the next call. Init has to succeed before Update
 * is used, and the shared path_ buffer is overwritten by later results.
 */
#include "platform/nav/nav_path_planner.h"

#include <algorithm>

namespace engine {

NavPathPlanner::NavPathPlanner() : query_(dtAllocNavMeshQuery()) {
    // The mask accepts polygons with at least one flag bit; those whose flags are 0 stay closed.
    filter_.setIncludeFlags(0xffff);
    filter_.setExcludeFlags(0);
}

NavPathPlanner::~NavPathPlanner() { dtFreeNavMeshQuery(query_); }

bool NavPathPlanner::Init(const dtNavMesh* mesh, int maxNodes) {
    // Queued polygon references belong to the previous mesh, so they go even when init then fails.
    queue_.clear();
    running_ = false;
    return query_ && mesh && dtStatusSucceed(query_->init(mesh, std::max(maxNodes, 64)));
}

void NavPathPlanner::Request(uint32_t owner, dtPolyRef startRef, const Vector3& start, dtPolyRef endRef, const Vector3& end) {
    Cancel(owner);
    queue_.push_back(Job{owner, startRef, endRef, start, end});
}

void NavPathPlanner::Cancel(uint32_t owner) {
    std::erase_if(queue_, [owner](const Job& j) { return j.owner == owner; });
    if (running_ && current_.owner == owner) running_ = false;  // the sliced query is simply restarted by the next job
}

bool NavPathPlanner::IsQueued(uint32_t owner) const {
    if (running_ && current_.owner == owner) return true;
    return std::any_of(queue_.begin(), queue_.end(), [owner](const Job& j) { return j.owner == owner; });
}

int NavPathPlanner::Update(int iterations, const std::function<void(const NavPlanResult&)>& done) {
    int budget = std::max(iterations, 1);
    int spent = 0;
    while (budget > 0 && (running_ || !queue_.empty())) {
        if (!running_) {
            current_ = queue_.front();
            queue_.pop_front();
            const float s[3] = {current_.start.x, current_.start.y, current_.start.z};
            const float e[3] = {current_.end.x, current_.end.y, current_.end.z};
            const dtStatus st = query_->initSlicedFindPath(current_.startRef, current_.endRef, s, e, &filter_);
            if (dtStatusFailed(st)) {
                Finish(current_, st, done);
                continue;
            }
            running_ = true;
        }
        int did = 0;
        const dtStatus st = query_->updateSlicedFindPath(budget, &did);
        // A search that starts and ends on one polygon can finish in 0 steps; charging at least 1
        // keeps the budget falling. A budget of 10 with 4 spent leaves 6 for the next job.
        did = std::max(did, 1);
        budget -= did;
        spent += did;
        if (dtStatusInProgress(st)) continue;  // budget ran out mid-search
        running_ = false;
        Finish(current_, st, done);
    }
    return spent;
}

void NavPathPlanner::Finish(const Job& job, dtStatus status, const std::function<void(const NavPlanResult&)>& done) {
    NavPlanResult r;
    r.owner = job.owner;
    r.end = job.end;
    int n = 0;
    if (dtStatusSucceed(status)) status = query_->finalizeSlicedFindPath(path_, &n, kMaxPath);
    if (dtStatusFailed(status) || n == 0) {
        r.status = NavPlanStatus::Failed;
        done(r);
        return;
    }
    r.path = path_;
    r.pathCount = n;
    r.status = NavPlanStatus::Complete;
    // A path cut at kMaxPath and one that stopped short both end on another polygon than asked
    // for: with path A, B, C and goal D, the end moves to the point of C closest to it.
    if (path_[n - 1] != job.endRef) {
        r.status = NavPlanStatus::Partial;
        const float e[3] = {job.end.x, job.end.y, job.end.z};
        float c[3] = {e[0], e[1], e[2]};
        query_->closestPointOnPoly(path_[n - 1], e, c, nullptr);
        r.end = {c[0], c[1], c[2]};
    }
    done(r);
}

}  // namespace engine

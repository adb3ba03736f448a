// One step of the crowd: Detour's crowd update, its pieces (corridor, local
// boundary, neighbour grid, avoidance) driven by our own loop so that it does
// only what this game needs. The mesh never changes under a bound crowd (a
// rebuild re-seats every agent) and has no off-mesh links; paths come from our
// planner. So Detour's path-validity checks and its move requests never find
// anything to do and are left out.
//
// Parts of this file are altered from Recast/Detour (DetourCrowd.cpp),
// whose notice follows:
// Copyright (c) 2009-2010 Mikko Mononen memon@inside.org
// This software is provided 'as-is', without any express or implied
// warranty.  In no event will the authors be held liable for any damages
// arising from the use of this software.
// Permission is granted to anyone to use this software for any purpose,
// including commercial applications, and to alter it and redistribute it
// freely, subject to the following restrictions:
// 1. The origin of this software must not be misrepresented; you must not
//    claim that you wrote the original software. If you use this software
//    in a product, an acknowledgment in the product documentation would be
//    appreciated but is not required.
// 2. Altered source versions must be plainly marked as such, and must not be
//    misrepresented as being the original software.
// 3. This notice may not be removed or altered from any source distribution.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourObstacleAvoidance.h"
#include "DetourProximityGrid.h"
#include "platform/nav/nav_crowd.h"

namespace engine {

namespace {

bool SameBits(const float* a, const float* b) { return std::memcmp(a, b, 3 * sizeof(float)) == 0; }

bool Walking(const dtCrowdAgent& ag) { return ag.state == DT_CROWDAGENT_STATE_WALKING; }
bool HasTarget(const dtCrowdAgent& ag) {
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// The acceleration cap, then the move.
void Integrate(dtCrowdAgent& ag, float dt) {
    const float maxDelta = ag.params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag.nvel, ag.vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(ag.vel, ag.vel, dv);
    if (dtVlen(ag.vel) > 0.0001f) dtVmad(ag.npos, ag.npos, ag.vel, dt);
    else dtVset(ag.vel, 0, 0, 0);
}

float DistanceToGoal(const dtCrowdAgent& ag, float range) {
    if (!ag.ncorners) return range;
    if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)
        return dtMin(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
    return range;
}

// Towards the next corner, bent towards the one after so that turns are cut.
void SmoothSteerDirection(const dtCrowdAgent& ag, float* dir) {
    if (!ag.ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const float* p0 = &ag.cornerVerts[0];
    const float* p1 = &ag.cornerVerts[dtMin(1, ag.ncorners - 1) * 3];
    float dir0[3], dir1[3];
    dtVsub(dir0, p0, ag.npos);
    dtVsub(dir1, p1, ag.npos);
    dir0[1] = 0;
    dir1[1] = 0;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

// Farther from the wall's line than `reach` on the ground: a ray from `pos` meets the wall only
// beyond `reach` along the ray. Worked in double, far from the float rounding of Detour's test.
bool BeyondReach(const float* pos, const float* p, const float* q, double reach) {
    const double vx = double(q[0]) - p[0], vz = double(q[2]) - p[2];
    const double len = std::sqrt(vx * vx + vz * vz);
    if (len < 1e-6) return false;
    return std::fabs(vx * (double(pos[2]) - p[2]) - vz * (double(pos[0]) - p[0])) > reach * len;
}

// Keeps the nearest `maxNeis`, nearest first (a tie goes before the earlier one).
int AddNeighbour(int idx, float dist, dtCrowdNeighbour* neis, int nneis, int maxNeis) {
    dtCrowdNeighbour* nei = nullptr;
    if (!nneis) {
        nei = &neis[nneis];
    } else if (dist >= neis[nneis - 1].dist) {
        if (nneis >= maxNeis) return nneis;
        nei = &neis[nneis];
    } else {
        int i = 0;
        while (i < nneis && dist > neis[i].dist) ++i;
        const int tgt = i + 1;
        const int n = dtMin(nneis - i, maxNeis - tgt);
        if (n > 0) std::memmove(&neis[tgt], &neis[i], sizeof(dtCrowdNeighbour) * n);
        nei = &neis[i];
    }
    *nei = dtCrowdNeighbour{};
    nei->idx = idx;
    nei->dist = dist;
    return dtMin(nneis + 1, maxNeis);
}

}  // namespace

int NavCrowd::Neighbours(int self) const {
    constexpr int kMaxIds = 32;
    dtCrowdAgent& ag = *active_[self];
    const float* pos = ag.npos;
    const float range = ag.params.collisionQueryRange;
    unsigned short ids[kMaxIds];
    const int nids = grid_->queryItems(pos[0] - range, pos[2] - range, pos[0] + range, pos[2] + range, ids, kMaxIds);
    int n = 0;
    for (int i = 0; i < nids; ++i) {
        const dtCrowdAgent* other = active_[ids[i]];
        if (other == &ag) continue;
        float diff[3];
        dtVsub(diff, pos, other->npos);
        if (dtMathFabsf(diff[1]) >= (ag.params.height + other->params.height) / 2.0f) continue;
        diff[1] = 0;
        const float distSqr = dtVlenSqr(diff);
        if (distSqr > dtSqr(range)) continue;
        n = AddNeighbour(ids[i], distSqr, ag.neis, n, DT_CROWDAGENT_MAX_NEIGHBOURS);
    }
    for (int j = 0; j < n; ++j) ag.neis[j].idx = activeIndex_[ag.neis[j].idx];
    return n;
}

// The straight path Detour's corner search would find at the start of the next step, found once
// here: it depends on nothing but the corridor (position, end, polygons) on a mesh that stays, so
// while the corridor is the same it is that step's corners and, when it reaches the end, the
// distance left.
void NavCrowd::LookAhead(int crowdIndex, const dtCrowdAgent& ag) {
    Ahead& a = ahead_[crowdIndex];
    const dtPathCorridor& c = ag.corridor;
    if (a.FoundFrom(c.getPos(), c.getTarget(), c)) return;  // an agent standing: found already
    dtVcopy(a.pos, c.getPos());
    dtVcopy(a.target, c.getTarget());
    a.path.assign(c.getPath(), c.getPath() + c.getPathCount());
    a.failed = dtStatusFailed(straight_.Find(a.pos, a.target, c.getPath(), c.getPathCount(), a.verts, a.flags,
                                             a.polys, &a.count, DT_CROWDAGENT_MAX_CORNERS, a.end));
}

// dtPathCorridor::movePosition, left out where it is known to leave the corridor as it is: a move
// from the same start to the same end on the same first polygon did so before (an agent standing,
// or held on its goal by Snap). The move depends on nothing else on a mesh that stays; leaving the
// first polygon and the position as they were, it visited that polygon alone, which changes the
// path only where the polygon comes again further on.
void NavCrowd::MoveCorridor(int crowdIndex, dtCrowdAgent& ag, const float* to) {
    Still& st = still_[crowdIndex];
    dtPathCorridor& c = ag.corridor;
    const dtPolyRef first = c.getFirstPoly();
    const dtPolyRef* path = c.getPath();
    const int npath = c.getPathCount();
    if (st.known && npath > 0 && st.first == first && SameBits(st.from, c.getPos()) && SameBits(st.to, to) &&
        std::find(path + 1, path + npath, first) == path + npath)
        return;
    float from[3], target[3];
    dtVcopy(from, c.getPos());
    dtVcopy(target, to);
    c.movePosition(target, query_, crowd_->getFilter(0));
    st.known = npath > 0 && c.getFirstPoly() == first && SameBits(from, c.getPos());
    st.first = first;
    dtVcopy(st.from, from);
    dtVcopy(st.to, target);
}

bool NavCrowd::Ahead::FoundFrom(const float* p, const float* t, const dtPathCorridor& c) const {
    return SameBits(pos, p) && SameBits(target, t) && path.size() == static_cast<size_t>(c.getPathCount()) &&
           std::equal(path.begin(), path.end(), c.getPath());
}

bool NavCrowd::TakeCorners(int crowdIndex, dtCrowdAgent& ag) {
    const Ahead& a = ahead_[crowdIndex];
    const dtPathCorridor& c = ag.corridor;
    if (!a.FoundFrom(c.getPos(), c.getTarget(), c)) return false;
    // As dtPathCorridor::findCorners: points on top of the start are dropped.
    constexpr float kMinTargetDist = 0.01f;
    int skip = 0;
    while (skip < a.count && !(a.flags[skip] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) &&
           dtVdist2DSqr(&a.verts[skip * 3], a.pos) <= dtSqr(kMinTargetDist))
        ++skip;
    int n = a.count - skip;
    for (int i = 0; i < n; ++i)
        if (a.flags[skip + i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
            n = i + 1;
            break;
        }
    std::memcpy(ag.cornerVerts, &a.verts[skip * 3], sizeof(float) * 3 * n);
    std::memcpy(ag.cornerFlags, &a.flags[skip], n);
    std::memcpy(ag.cornerPolys, &a.polys[skip], sizeof(dtPolyRef) * n);
    ag.ncorners = n;
    return true;
}

// The distance along the straight path, as PathLength measures it, when the look ahead holds it all.
bool NavCrowd::KnownLength(int crowdIndex, const dtCrowdAgent& ag, float& length) const {
    const Ahead& a = ahead_[crowdIndex];
    if (!a.FoundFrom(ag.npos, ag.targetPos, ag.corridor)) return false;
    if (a.path.size() <= 1 || a.failed || a.count == 0) {
        length = dtVdist(ag.npos, ag.targetPos);
        return true;
    }
    if (!(a.flags[a.count - 1] & DT_STRAIGHTPATH_END)) return false;
    float len = dtVdist(ag.npos, a.verts);
    for (int i = 1; i < a.count; ++i) len += dtVdist(&a.verts[(i - 1) * 3], &a.verts[i * 3]);
    length = len + dtVdist(&a.verts[(a.count - 1) * 3], ag.targetPos);
    return true;
}

void NavCrowd::OptimizeTopology(float dt) {
    // One agent a step, the one longest due (the first of equals), every half second at most.
    constexpr float kEvery = 0.5f;
    int due = -1;
    for (size_t i = 0; i < active_.size(); ++i) {
        dtCrowdAgent* ag = active_[i];
        if (!Walking(*ag) || !HasTarget(*ag) || !(ag->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) continue;
        ag->topologyOptTime += dt;
        if (ag->topologyOptTime >= kEvery && (due < 0 || ag->topologyOptTime > active_[due]->topologyOptTime))
            due = static_cast<int>(i);
    }
    if (due < 0) return;
    active_[due]->corridor.optimizePathTopology(query_, crowd_->getFilter(0));
    active_[due]->topologyOptTime = 0;
}

void NavCrowd::StepCrowd(float dt) {
    const dtQueryFilter* filter = crowd_->getFilter(0);
    active_.clear();
    activeIndex_.clear();
    for (int i = 0; i < crowd_->getAgentCount(); ++i) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(i);
        if (!ag->active) continue;
        active_.push_back(ag);
        activeIndex_.push_back(i);
    }
    const int n = static_cast<int>(active_.size());

    OptimizeTopology(dt);

    grid_->clear();
    for (int i = 0; i < n; ++i) {
        const float* p = active_[i]->npos;
        const float r = active_[i]->params.radius;
        grid_->addItem(static_cast<unsigned short>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
    }

    // Neighbours, and the walls near by for those that steer round them this step (refreshed after
    // a quarter of the query range walked; a reset boundary's centre is infinitely far, and its
    // polygons cannot turn invalid on a mesh that stays).
    for (int i = 0; i < n; ++i) {
        dtCrowdAgent& ag = *active_[i];
        if (!Walking(ag)) continue;
        const float updateThr = ag.params.collisionQueryRange * 0.25f;
        if ((ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) &&
            dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(updateThr))
            ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, ag.params.collisionQueryRange, query_, filter);
        ag.nneis = Neighbours(i);
    }

    // The corners to steer by; a shortcut past the next one when it can be seen.
    for (int i = 0; i < n; ++i) {
        dtCrowdAgent* ag = active_[i];
        if (!Walking(*ag) || !HasTarget(*ag)) continue;
        if (!TakeCorners(activeIndex_[i], *ag))
            ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                                    DT_CROWDAGENT_MAX_CORNERS, query_, filter);
        if ((ag->params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag->ncorners > 0) {
            const float* target = &ag->cornerVerts[dtMin(1, ag->ncorners - 1) * 3];
            ag->corridor.optimizePathVisibility(target, ag->params.pathOptimizationRange, query_, filter);
        }
    }

    // The velocity wanted: along the corners, slowing down over the last two radii.
    for (dtCrowdAgent* ag : active_) {
        if (!Walking(*ag) || ag->targetState == DT_CROWDAGENT_TARGET_NONE) continue;
        float dvel[3] = {0, 0, 0};
        if (ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
            dtVcopy(dvel, ag->targetPos);
            ag->desiredSpeed = dtVlen(ag->targetPos);
        } else {
            SmoothSteerDirection(*ag, dvel);
            const float slowDownRadius = ag->params.radius * 2;
            const float speedScale = DistanceToGoal(*ag, slowDownRadius) / slowDownRadius;
            ag->desiredSpeed = ag->params.maxSpeed;
            dtVscale(dvel, dvel, ag->desiredSpeed * speedScale);
        }
        dtVcopy(ag->dvel, dvel);
    }

    // Avoidance: the sampled velocity nearest the wanted one that keeps clear of neighbours and walls.
    for (dtCrowdAgent* ag : active_) {
        if (!Walking(*ag)) continue;
        if (!(ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
            dtVcopy(ag->nvel, ag->dvel);
            continue;
        }
        avoidance_->reset();
        for (int j = 0; j < ag->nneis; ++j) {
            const dtCrowdAgent* nei = crowd_->getAgent(ag->neis[j].idx);
            avoidance_->addCircle(nei->npos, nei->params.radius, nei->vel, nei->dvel);
        }
        // A wall counts only when a sampled velocity could reach it within half the prediction time:
        // farther walls never change the choice, and are left out (the query keeps the first
        // kMaxWallSegments facing the agent, those that are left out included).
        const double reach = std::max((ag->desiredSpeed + 0.01) * avoidanceParams_.horizTime * 0.5 * 1.01, 0.02);
        for (int j = 0, facing = 0; j < ag->boundary.getSegmentCount(); ++j) {
            const float* s = ag->boundary.getSegment(j);
            if (dtTriArea2D(ag->npos, s, s + 3) < 0.0f) continue;
            if (facing++ >= kMaxWallSegments) break;
            if (!BeyondReach(ag->npos, s, s + 3, reach)) avoidance_->addSegment(s, s + 3);
        }
        avoidance_->sampleVelocityAdaptive(ag->npos, ag->params.radius, ag->desiredSpeed, ag->vel, ag->dvel, ag->nvel,
                                           &avoidanceParams_, nullptr);
    }

    for (dtCrowdAgent* ag : active_)
        if (Walking(*ag)) Integrate(*ag, dt);

    // Overlapping agents are pushed apart, a share of the overlap per pass.
    constexpr float kResolveFactor = 0.7f;
    for (int iter = 0; iter < 4; ++iter) {
        for (int i = 0; i < n; ++i) {
            dtCrowdAgent& ag = *active_[i];
            if (!Walking(ag)) continue;
            const int idx0 = activeIndex_[i];
            dtVset(ag.disp, 0, 0, 0);
            float w = 0;
            for (int j = 0; j < ag.nneis; ++j) {
                const int idx1 = ag.neis[j].idx;
                const dtCrowdAgent* nei = crowd_->getAgent(idx1);
                float diff[3];
                dtVsub(diff, ag.npos, nei->npos);
                diff[1] = 0;
                float dist = dtVlenSqr(diff);
                if (dist > dtSqr(ag.params.radius + nei->params.radius)) continue;
                dist = dtMathSqrtf(dist);
                float pen = (ag.params.radius + nei->params.radius) - dist;
                if (dist < 0.0001f) {
                    // On top of each other: part on diverging sides.
                    if (idx0 > idx1) dtVset(diff, -ag.dvel[2], 0, ag.dvel[0]);
                    else dtVset(diff, ag.dvel[2], 0, -ag.dvel[0]);
                    pen = 0.01f;
                } else {
                    pen = (1.0f / dist) * (pen * 0.5f) * kResolveFactor;
                }
                dtVmad(ag.disp, ag.disp, diff, pen);
                w += 1.0f;
            }
            if (w > 0.0001f) dtVscale(ag.disp, ag.disp, 1.0f / w);
        }
        for (dtCrowdAgent* ag : active_)
            if (Walking(*ag)) dtVadd(ag->npos, ag->npos, ag->disp);
    }

    // Onto the mesh surface; an agent without a path keeps a corridor of one polygon.
    for (int i = 0; i < n; ++i) {
        dtCrowdAgent* ag = active_[i];
        if (!Walking(*ag)) continue;
        MoveCorridor(activeIndex_[i], *ag, ag->npos);
        dtVcopy(ag->npos, ag->corridor.getPos());
        if (HasTarget(*ag)) {
            LookAhead(activeIndex_[i], *ag);
        } else {
            ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
            ag->partial = false;
        }
    }
}

}  // namespace engine

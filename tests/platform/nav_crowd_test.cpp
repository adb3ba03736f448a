/*
 * Drives a NavCrowd over small built meshes and checks how agents plan, walk, avoid each other and
 * stop. A test usually builds the fixture's mesh, adds agents, sets destinations and then steps
 * the crowd by kStep, directly or through RunUntil, which also takes a callback for sampling along
 * the way. Setting a destination only requests a path; Update does the planning and the moving.
 * RemainingDistance is the signal most checks rest on: infinite while there is no usable path,
 * exactly zero on arrival. The crowd refers to the mesh it was given, so a mesh built later or
 * built again takes effect for agents already in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "nav_test_floor.h"
#include "platform/log.h"

using namespace engine;
using navtest::Box;
using navtest::FootprintDistance;
using navtest::kClearance;
using navtest::kStep;
using navtest::RunUntil;
using navtest::ShopFloor;

namespace {

// RemainingDistance gives this whenever there is nothing to measure: no destination yet, a path
// still pending, a refused destination or a removed agent.
constexpr float kInf = NavCrowd::kInfinity;

// Silences the log echo for the scope of a test that provokes messages. The destructor turns the
// echo on whatever it was before, so hold just one at a time.
struct QuietLog {
    QuietLog() { LogStream::SetEcho(false); }
    ~QuietLog() { LogStream::SetEcho(true); }
};

class NavCrowdTest : public ::testing::Test {
protected:
    void Build(const NavGeometry& g) { ASSERT_EQ(mesh.Build(g), NavBuildStatus::Ok); }
    float Speed(NavAgentId id) const { return crowd.Velocity(id).magnitude(); }

    // Must stay declared before crowd, which is constructed from it; members are initialised in
    // this order and destroyed in reverse.
    NavMesh mesh;
    NavCrowd crowd{mesh};
};

}  // namespace

TEST_F(NavCrowdTest, WalksAroundAnObstacleAndArrivesAtExactlyZero) {
    // Box takes a centre and full sizes, so the wall covers x -1 to 1 and z -6 to 6, right across
    // the straight line from -6 to 6.
    const NavBox wall = Box({0, 1, 0}, {2, 2, 12});
    NavGeometry g = ShopFloor();
    g.AddObstacleBox(wall);
    Build(g);
    const NavAgentId a = crowd.AddAgent({-6, 0, 0});
    ASSERT_TRUE(crowd.IsOnNavMesh(a));
    EXPECT_EQ(crowd.RemainingDistance(a), kInf);  // no destination yet
    ASSERT_TRUE(crowd.SetDestination(a, {6, 0, 0}));
    EXPECT_TRUE(crowd.PathPending(a));
    EXPECT_EQ(crowd.RemainingDistance(a), kInf);

    std::vector<float> remaining;
    float closest = kInf;
    // A positive result is the time taken. The last callback samples each frame, so the wall
    // clearance and the shrinking distance are checked over the whole walk and not just at its
    // end.
    const float t = RunUntil(
        crowd, [&] { return crowd.RemainingDistance(a) == 0.0f; }, 20.0f,
        [&] {
            remaining.push_back(crowd.RemainingDistance(a));
            closest = std::min(closest, FootprintDistance(wall, crowd.Position(a)));
        });
    ASSERT_GT(t, 0) << "did not arrive; remaining " << crowd.RemainingDistance(a);
    EXPECT_GE(closest, kClearance);  // the path never entered the wall
    // The detour round the wall's end is about 17.7 long: a straight walk at 3.5 would take 3.4 s.
    ASSERT_GE(remaining.size(), 2u);
    EXPECT_GT(remaining.front(), 17.0f);
    EXPECT_LT(remaining.front(), 19.0f);
    EXPECT_GT(t, 17.0f / 3.5f);
    EXPECT_LT(t, 8.0f);
    // The distance may not grow from one frame to the next, apart from a small allowance for
    // rounding.
    for (size_t i = 1; i < remaining.size(); ++i) EXPECT_LE(remaining[i], remaining[i - 1] + 1e-3f) << "frame " << i;
    // Compared exactly: on arrival the agent is placed on its destination, not merely near it.
    EXPECT_EQ(crowd.Position(a), crowd.Destination(a));
    EXPECT_EQ(crowd.Velocity(a), Vector3{});
    EXPECT_EQ(crowd.PathState(a), NavAgentPathState::Complete);

    // Standing there it stays at zero; a new destination is unknown again until planned.
    for (int i = 0; i < 30; ++i) crowd.Update(kStep);
    EXPECT_EQ(crowd.RemainingDistance(a), 0.0f);
    EXPECT_TRUE(crowd.SetDestination(a, {6, 0, 5}));
    EXPECT_EQ(crowd.RemainingDistance(a), kInf);
    crowd.Update(kStep);
    // One Update plans the path and may already move the agent a little, which the tolerance of
    // 0.1 covers.
    EXPECT_NEAR(crowd.RemainingDistance(a), 5.0f, 0.1f);
}

TEST_F(NavCrowdTest, DestinationWhereTheAgentStandsArrivesInOneUpdate) {
    Build(ShopFloor());
    const NavAgentId a = crowd.AddAgent({2, 0, 3});
    // Just 0.02 away, so there is next to nothing to walk; the distance must still become exactly
    // zero and not hover at a small remainder.
    crowd.SetDestination(a, {2.02f, 0, 3});
    crowd.Update(kStep);
    EXPECT_EQ(crowd.RemainingDistance(a), 0.0f);
    EXPECT_EQ(crowd.Velocity(a), Vector3{});
}

TEST_F(NavCrowdTest, SpeedChangeDuringAWalkAppliesAtOnce) {
    Build(ShopFloor());
    const NavAgentId a = crowd.AddAgent({-15, 0, 0}, NavAgentParams{.speed = 3.0f, .acceleration = 8.0f});
    crowd.SetDestination(a, {15, 0, 0});
    for (int i = 0; i < 120; ++i) crowd.Update(kStep);
    ASSERT_NEAR(Speed(a), 3.0f, 0.01f);

    crowd.SetSpeed(a, 1.0f);
    // Read before any Update: lowering the limit cuts the current velocity at once, without
    // braking through the acceleration.
    EXPECT_LE(Speed(a), 1.0f + 1e-5f);
    Vector3 before = crowd.Position(a);
    for (int i = 0; i < 30; ++i) {
        crowd.Update(kStep);
        // Measures the real movement too, so a position still advancing at the old speed would
        // show even if Velocity reported the new one.
        EXPECT_LE(Vector3::Distance(before, crowd.Position(a)), 1.0f * kStep + 1e-4f) << "frame " << i;
        before = crowd.Position(a);
    }
    EXPECT_NEAR(Speed(a), 1.0f, 0.01f);

    // A rise is reached through the acceleration: 4 units/s more at 8 units/s^2 is half a second.
    crowd.SetSpeed(a, 5.0f);
    for (int i = 0; i < 33; ++i) crowd.Update(kStep);
    EXPECT_NEAR(Speed(a), 5.0f, 0.01f);
    EXPECT_EQ(crowd.params(a).speed, 5.0f);
}

// Twenty agents evenly on a circle of radius 9 each walk to the opposite
// point, all meeting in the middle: a perfectly symmetric knot. Alone each
// needs 18 / 3.5 = 5.1 s (about 6 s with starting and settling); together
// they all stand on their points within 15 s (about 10 s is usual), with the
// default look-ahead, a middling one, and the very short one the shop uses.
class NavCrowdCrossing : public NavCrowdTest, public ::testing::WithParamInterface<float> {};

TEST_P(NavCrowdCrossing, TwentyAgentsCrossingAllArrive) {
    Build(ShopFloor());
    crowd.SetAvoidancePredictionTime(GetParam());
    constexpr int kCount = 20;
    constexpr float kRadius = 9.0f;
    std::vector<NavAgentId> agents;
    std::vector<Vector3> goals;
    for (int i = 0; i < kCount; ++i) {
        // Agent 0 starts at (9, 0, 0) and heads for (-9, 0, 0); agent 5, a quarter turn on, goes
        // from (0, 0, 9) to (0, 0, -9).
        const float a = 2.0f * Mathf::PI * i / kCount;
        const Vector3 p{kRadius * std::cos(a), 0, kRadius * std::sin(a)};
        agents.push_back(crowd.AddAgent(p));
        goals.push_back(-p);
        ASSERT_TRUE(crowd.SetDestination(agents.back(), goals.back()));
    }
    // Negative means not yet arrived, so only an agent's first frame at zero distance is recorded.
    std::vector<float> arrived(kCount, -1.0f);
    float now = 0;
    const float t = RunUntil(
        crowd,
        [&] {
            return std::all_of(agents.begin(), agents.end(), [&](NavAgentId id) { return crowd.RemainingDistance(id) == 0.0f; });
        },
        15.0f,
        [&] {
            // Advanced before the check, so even an arrival in the first frame gets a time above
            // zero and passes the test below.
            now += kStep;
            for (int i = 0; i < kCount; ++i)
                if (arrived[i] < 0 && crowd.RemainingDistance(agents[i]) == 0.0f) arrived[i] = now;
        });
    // Stands ahead of the fatal check on t, so a timeout still names each agent that is missing
    // and how far it had left.
    for (int i = 0; i < kCount; ++i) EXPECT_GT(arrived[i], 0) << "agent " << i << " remaining " << crowd.RemainingDistance(agents[i]);
    ASSERT_GT(t, 0);
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(crowd.Position(agents[i]), crowd.Destination(agents[i]));
    RecordProperty("all_arrived_s", std::to_string(t));
}

// Each value reaches the test through GetParam and makes a separate run.
INSTANTIATE_TEST_SUITE_P(NavPredictionTimes, NavCrowdCrossing, ::testing::Values(2.0f, 0.5f, 0.01f));

TEST_F(NavCrowdTest, PathSearchKeepsToTheIterationBudget) {
    // A comb of walls makes a long path of many polygons.
    NavGeometry g = ShopFloor();
    // The walls stand at x -15, -9, -3, 3, 9 and 15. Even ones cover z -20 to 12 and odd ones z
    // -12 to 20, so the openings alternate between the two sides and the path has to weave.
    for (int i = 0; i < 6; ++i) {
        const float x = -15.0f + 6.0f * i;
        g.AddObstacleBox(Box({x, 1, i % 2 ? 4.0f : -4.0f}, {1, 2, 32}));
    }
    Build(g);
    // Returns how many updates a path stays pending under the given budget. The agent is removed
    // afterwards so that each measurement has the crowd to itself; the cap of 1000 ends a search
    // that never finishes.
    auto framesPending = [&](int iterations) {
        crowd.SetPathfindingIterationsPerFrame(iterations);
        const NavAgentId a = crowd.AddAgent({-18, 0, 0});
        crowd.SetDestination(a, {18, 0, 0});
        int frames = 0;
        while (crowd.PathPending(a) && frames < 1000) {
            crowd.Update(kStep);
            ++frames;
        }
        EXPECT_EQ(crowd.PathState(a), NavAgentPathState::Complete);
        // Start and goal are 36 apart in a straight line, so a path round the walls must be
        // longer.
        EXPECT_GT(crowd.RemainingDistance(a), 36.0f);
        crowd.RemoveAgent(a);
        return frames;
    };
    EXPECT_EQ(framesPending(500), 1);
    const int slow = framesPending(1);
    EXPECT_GT(slow, 5);
    // Twice the budget takes half the frames, rounded up: 13 frames at one iteration would become
    // 7, and 12 would become 6.
    EXPECT_EQ(framesPending(2), (slow + 1) / 2);
}

TEST_F(NavCrowdTest, UnreachableDestinationEndsAtTheClosestPoint) {
    QuietLog quiet;
    NavGeometry g = ShopFloor();
    // The island covers x 25 to 35 while the main floor ends at x 20, so no path crosses the gap.
    g.AddFloorBox(Box({30, -0.05f, 0}, {10, 0.1f, 10}));
    Build(g);
    const NavAgentId a = crowd.AddAgent({10, 0, 0});
    // Accepted because the point itself lies on the mesh; that it can't be reached only shows in
    // the path state, as Partial.
    ASSERT_TRUE(crowd.SetDestination(a, {30, 0, 0}));
    ASSERT_GT(RunUntil(crowd, [&] { return crowd.RemainingDistance(a) == 0.0f; }, 10.0f), 0);
    EXPECT_EQ(crowd.PathState(a), NavAgentPathState::Partial);
    // The walkable area ends about half a unit inside the floor's edge at x 20, and that is where
    // the agent comes to rest.
    EXPECT_NEAR(crowd.Position(a).x, 19.5f, 0.2f);

    // Far off every mesh: refused, and the agent stands still with an unknown distance.
    const Vector3 at = crowd.Position(a);
    EXPECT_FALSE(crowd.SetDestination(a, {0, 0, 100}));
    EXPECT_EQ(crowd.PathState(a), NavAgentPathState::Failed);
    for (int i = 0; i < 10; ++i) crowd.Update(kStep);
    EXPECT_EQ(crowd.RemainingDistance(a), kInf);
    EXPECT_EQ(crowd.Position(a), at);
}

TEST_F(NavCrowdTest, StoppedAgentKeepsItsPathAndPlace) {
    Build(ShopFloor());
    const NavAgentId a = crowd.AddAgent({-5, 0, 0});
    crowd.SetDestination(a, {5, 0, 0});
    for (int i = 0; i < 30; ++i) crowd.Update(kStep);
    crowd.SetStopped(a, true);
    // Checked without an Update in between: stopping takes effect inside the call.
    EXPECT_EQ(crowd.Velocity(a), Vector3{});
    const Vector3 at = crowd.Position(a);
    const float left = crowd.RemainingDistance(a);
    for (int i = 0; i < 60; ++i) crowd.Update(kStep);
    EXPECT_LT(Vector3::Distance(crowd.Position(a), at), 1e-4f);
    EXPECT_NEAR(crowd.RemainingDistance(a), left, 1e-3f);
    // No new destination is set, so arriving afterwards proves that the path survived the stop.
    crowd.SetStopped(a, false);
    EXPECT_GT(RunUntil(crowd, [&] { return crowd.RemainingDistance(a) == 0.0f; }, 10.0f), 0);
}

TEST_F(NavCrowdTest, RemovedAgentIdIsDeadAndItsSlotIsReusedUnderANewId) {
    Build(ShopFloor());
    const NavAgentId a = crowd.AddAgent({1, 0, 1});
    crowd.SetDestination(a, {5, 0, 5});
    // No Update has run since SetDestination, so the path request is still outstanding when the
    // agent goes.
    crowd.RemoveAgent(a);
    EXPECT_FALSE(crowd.IsAlive(a));
    EXPECT_EQ(crowd.agentCount(), 0);
    EXPECT_FALSE(crowd.SetDestination(a, {0, 0, 0}));
    EXPECT_EQ(crowd.RemainingDistance(a), kInf);
    const NavAgentId b = crowd.AddAgent({2, 0, 2});
    // The slot index is reused but the ids differ, so a stored old id can't be taken for the new
    // agent.
    EXPECT_EQ(b.index, a.index);
    EXPECT_NE(b, a);
    crowd.Update(kStep);
    EXPECT_EQ(crowd.PathState(b), NavAgentPathState::None);  // a's request died with it
    EXPECT_NEAR(crowd.Position(b).x, 2.0f, 1e-4f);
}

TEST_F(NavCrowdTest, WarpPlacesAtOnceAndClearsThePath) {
    QuietLog quiet;
    Build(ShopFloor());
    const NavAgentId a = crowd.AddAgent({0, 0, 0});
    crowd.SetDestination(a, {10, 0, 0});
    crowd.Update(kStep);
    ASSERT_TRUE(crowd.Warp(a, {-7, 0, 4}));
    EXPECT_NEAR(crowd.Position(a).x, -7.0f, 1e-4f);
    EXPECT_NEAR(crowd.Position(a).z, 4.0f, 1e-4f);
    EXPECT_EQ(crowd.RemainingDistance(a), kInf);
    // The old destination lay at x 10; an agent still following it would leave its new place in
    // this step.
    crowd.Update(kStep);
    EXPECT_NEAR(crowd.Position(a).x, -7.0f, 1e-4f);
    // A target away from the mesh is refused, and the agent then counts as off the mesh.
    EXPECT_FALSE(crowd.Warp(a, {0, 0, 90}));
    EXPECT_FALSE(crowd.IsOnNavMesh(a));
}

// The distance left is measured when read: a read after the path changed must not see the old one,
// and a read late in the frame sees the same distance as one right after the move.
TEST_F(NavCrowdTest, RemainingDistanceReadLateIsTheLastMovesAndForgetsAnOldPath) {
    QuietLog quiet;
    const NavBox wall = Box({0, 1, 0}, {2, 2, 12});
    NavGeometry g = ShopFloor();
    g.AddObstacleBox(wall);
    Build(g);
    // A twin of the fixture's crowd on the same mesh with the same agent, read after every update,
    // while the other is read every tenth frame. Exactly equal values show that reading has no
    // effect on the walk.
    NavCrowd eager{mesh};
    const NavAgentId e = eager.AddAgent({-6, 0, 0});
    eager.SetDestination(e, {6, 0, 0});
    const NavAgentId a = crowd.AddAgent({-6, 0, 0});
    crowd.SetDestination(a, {6, 0, 0});
    for (int f = 0; f < 90; ++f) {
        eager.Update(kStep);
        const float now = eager.RemainingDistance(e);
        crowd.Update(kStep);
        crowd.SetSpeed(a, 3.5f);  // calls that leave the path alone
        crowd.SetVelocity(a, crowd.Velocity(a));
        if (f % 10 == 9) ASSERT_EQ(crowd.RemainingDistance(a), now) << "frame " << f;
    }
    // Makes sure that the agent was still well under way, so the comparisons above were not
    // between two zeros.
    ASSERT_GT(crowd.RemainingDistance(a), 5.0f);

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"new destination", [&] { crowd.SetDestination(a, {-6, 0, 5}); }},
        {"path reset", [&] { crowd.ResetPath(a); }},
        {"warp", [&] { crowd.Warp(a, {-6, 0, 5}); }},
    };
    for (const Case& c : cases) {
        // Gives each case a live path to lose. The distance is not read between these updates and
        // the change, so an answer left over from the old path would show up as a finite number.
        crowd.SetDestination(a, {6, 0, 0});
        for (int f = 0; f < 30; ++f) crowd.Update(kStep);
        c.change();
        EXPECT_EQ(crowd.RemainingDistance(a), kInf) << c.name;
    }
}

TEST_F(NavCrowdTest, RebuildingTheMeshMidWalkReplansAndArrives) {
    Build(ShopFloor());
    const NavAgentId a = crowd.AddAgent({-8, 0, 0});
    crowd.SetDestination(a, {8, 0, 0});
    for (int i = 0; i < 60; ++i) crowd.Update(kStep);
    const NavBox wall = Box({0, 1, 0}, {2, 2, 10});
    NavGeometry g = ShopFloor();
    g.AddObstacleBox(wall);
    // Builds into the mesh object the crowd already uses, and the destination is not set again:
    // the crowd has to notice the change and plan round a wall that now blocks its way.
    Build(g);
    float closest = kInf;
    EXPECT_GT(RunUntil(crowd, [&] { return crowd.RemainingDistance(a) == 0.0f; }, 15.0f,
                       [&] { closest = std::min(closest, FootprintDistance(wall, crowd.Position(a))); }),
              0);
    EXPECT_GE(closest, kClearance);
    EXPECT_NEAR(crowd.Position(a).x, 8.0f, 1e-4f);
}

TEST_F(NavCrowdTest, AgentsAddedBeforeTheMeshAndBeyondCapacityAllWalk) {
    QuietLog quiet;
    // Room for two at first, while five agents are added, so the storage has to grow with agents
    // already in it.
    NavCrowd small(mesh, NavCrowdSettings{.initialCapacity = 2});
    std::vector<NavAgentId> agents;
    agents.push_back(small.AddAgent({-4, 0, -4}));
    EXPECT_FALSE(small.IsOnNavMesh(agents[0]));
    // The false result means that no path can be requested yet. This agent gets no second call
    // after the build, so its arrival depends on the stored destination.
    EXPECT_FALSE(small.SetDestination(agents[0], {4, 0, -4}));  // remembered for when a mesh exists
    Build(ShopFloor());
    for (int i = 1; i < 5; ++i) {
        // Each agent has its own lane, at z -2, 0, 2 and 4 beside the first one at -4.
        agents.push_back(small.AddAgent({-4, 0, -4.0f + 2 * i}));
        small.SetDestination(agents.back(), {4, 0, -4.0f + 2 * i});
    }
    const float t = RunUntil(
        small,
        [&] {
            return std::all_of(agents.begin(), agents.end(), [&](NavAgentId id) { return small.RemainingDistance(id) == 0.0f; });
        },
        10.0f);
    EXPECT_GT(t, 0);
    for (NavAgentId id : agents) EXPECT_NEAR(small.Position(id).x, 4.0f, 1e-4f);
}

TEST_F(NavCrowdTest, BadSettingsAreClampedWithAWarning) {
    QuietLog quiet;
    int warnings = 0;
    const int sub = LogStream::Subscribe([&](const std::string&, const std::string&, LogType t) {
        if (t == LogType::Warning) ++warnings;
    });
    crowd.SetAvoidancePredictionTime(0.0f);
    crowd.SetPathfindingIterationsPerFrame(-5);
    // The callback holds a reference to the local counter, so it must be removed before the test
    // returns.
    LogStream::Unsubscribe(sub);
    EXPECT_EQ(warnings, 2);
    // Zero is raised to some positive time and -5 iterations to 1, the smallest budget with which
    // a search still advances.
    EXPECT_GT(crowd.avoidancePredictionTime(), 0.0f);
    EXPECT_EQ(crowd.pathfindingIterationsPerFrame(), 1);
    // Values within range are stored unchanged, even a look-ahead as short as 0.01.
    crowd.SetAvoidancePredictionTime(0.01f);
    crowd.SetPathfindingIterationsPerFrame(500);
    EXPECT_EQ(crowd.avoidancePredictionTime(), 0.01f);
    EXPECT_EQ(crowd.pathfindingIterationsPerFrame(), 500);
}

/*
 * Walks NavMeshAgent components through whole frames of a world and checks their route, their
 * arrival and the mesh beneath them. LoadShop loads a small JSON scene and fills the fixture's
 * walker, agent and machine; a test then sets a destination and steps until the remaining distance
 * is exactly 0. An infinite distance stands for "not known", as without a destination or while a
 * path is pending, so the two values must not be confused. The closest approach to an obstacle's
 * footprint is compared with kClearance to show that the route kept clear of it. The last tests
 * cover rebuilding the mesh, both on the spot and in the background.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "nav_test_floor.h"
#include "platform/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/box_collider.h"
#include "support/world_fixture.h"

using namespace engine;
using navtest::FootprintDistance;
using navtest::kClearance;

namespace {

// A shop floor 40x40 (a box collider with its top at y = 0), a machine in the
// middle (an obstacle of its own size) and a walker standing west of it.
constexpr const char* kShopScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.05, 0], "components": [
        {"type": "BoxCollider", "size": [40, 0.1, 40]},
        {"type": "NavMeshSource", "kind": 0}]},
    {"name": "Machine", "position": [0, 1, 0], "rotation": [0, 30, 0], "components": [
        {"type": "NavMeshSource", "kind": 1, "size": [3, 2, 3]}]},
    {"name": "Walker", "position": [-8, 0, 0], "components": [
        {"type": "NavMeshAgent", "speed": 4, "acceleration": 10, "angularSpeed": 360, "radius": 0.4}]}
]})";

// Walks a list of points the way shop characters do: enable, set the
// destination, and on arrival (remaining distance approximately zero)
// disable the agent and go on to the next point.
class PointWalker final : public Component {
    // The agent is switched off between points, so arrival is tested only while a walk is under
    // way. Start sets off for the first point, which means points must be filled before the
    // component's first frame and must not be empty.
    ENGINE_COMPONENT(PointWalker)
public:
    std::vector<Vector3> points;
    std::vector<Vector3> arrivedAt;
    // Index of the point to set off for next, so it is already one past the point being walked to.
    size_t next = 0;

    void Start() override { Go(); }
    void Update() override {
        NavMeshAgent* agent = GetComponent<NavMeshAgent>();
        // After the last point the agent stays disabled, and this check keeps later frames from
        // recording anything more.
        if (!agent->enabled() || !Mathf::Approximately(agent->remainingDistance(), 0.0f)) return;
        // Go enables the agent again and sets a new destination, whose distance is infinite until
        // it is planned. The arrival just handled therefore cannot be counted a second time.
        agent->setEnabled(false);
        arrivedAt.push_back(transform()->position());
        if (next < points.size()) Go();
    }

private:
    void Go() {
        NavMeshAgent* agent = GetComponent<NavMeshAgent>();
        agent->setEnabled(true);
        agent->SetDestination(points[next++]);
    }
};

class NavAgentTest : public test_support::WorldTest {
protected:
    // The ASSERT macros need a function returning void, so the results go into the fixture's
    // members instead of a return value. A failed one leaves this function only, not the test that
    // called it.
    void LoadShop() {
        WriteResource("scenes/Shop.json", kShopScene);
        ASSERT_TRUE(SceneManager::LoadScene("Shop").isLoaded());
        walker = GameObject::Find("Walker");
        ASSERT_NE(walker, nullptr);
        agent = walker->GetComponent<NavMeshAgent>();
        machine = GameObject::Find("Machine")->GetComponent<NavMeshSource>()->WorldBox();
    }
    // Steps until the agent reports exactly 0; returns the frames taken, or -1.
    int StepUntilArrived(NavMeshAgent* a, int maxFrames, float* closestToMachine = nullptr) {
        // Steps before it looks, so an agent already at its goal returns 1 and a positive result
        // means arrival. The closest distance is only ever lowered, arrival frame included, so the
        // caller has to start it at infinity.
        for (int f = 1; f <= maxFrames; ++f) {
            Step();
            if (closestToMachine)
                *closestToMachine = std::min(*closestToMachine, FootprintDistance(machine, a->transform()->position()));
            // Compared with exactly 0 on purpose: arrival is reported as a true zero, not as a
            // small distance.
            if (a->remainingDistance() == 0.0f) return f;
        }
        return -1;
    }

    GameObject* walker = nullptr;
    NavMeshAgent* agent = nullptr;
    // The box that StepUntilArrived measures against. It is a copy taken at load time and does not
    // follow the object; tests that add a crate store the crate's box here instead.
    NavBox machine;
};

}  // namespace

TEST_F(NavAgentTest, SceneAgentWalksRoundTheMachineAndArrivesAtExactlyZero) {
    test_support::LogCapture logs;
    LoadShop();
    EXPECT_EQ(logs.Count(LogType::Error), 0);
    EXPECT_FLOAT_EQ(agent->speed(), 4.0f);
    EXPECT_FLOAT_EQ(agent->radius(), 0.4f);
    EXPECT_FLOAT_EQ(agent->angularSpeed(), 360.0f);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(agent->remainingDistance(), NavCrowd::kInfinity);

    ASSERT_TRUE(agent->SetDestination({8, 0, 0.5f}));
    // The request is accepted at once, but the path is planned in a later frame, so the distance
    // is still infinite here.
    EXPECT_TRUE(agent->pathPending());
    EXPECT_EQ(agent->remainingDistance(), NavCrowd::kInfinity);
    float closest = NavCrowd::kInfinity;
    bool facedTravel = false;
    int frames = 0;
    // The way is about 16 long, or 4 s at speed 4, which is some 240 frames at 60 a second. The
    // limit of 600 leaves room for the detour and for speeding up and slowing down.
    for (; frames < 600 && agent->remainingDistance() != 0.0f; ++frames) {
        Step();
        closest = std::min(closest, FootprintDistance(machine, walker->transform()->position()));
        const Vector3 v = agent->velocity();
        // Skips the first second and slow frames, where the walker may still be turning. A dot
        // product above 0.99 means the facing is within about 8 degrees of the travel direction,
        // and one such frame is enough.
        if (frames > 60 && v.magnitude() > 3.0f)
            facedTravel = facedTravel || Vector3::Dot(walker->transform()->forward(), v.normalized()) > 0.99f;
    }
    ASSERT_LT(frames, 600) << "no arrival; remaining " << agent->remainingDistance();
    EXPECT_GE(closest, kClearance);
    EXPECT_TRUE(facedTravel);
    EXPECT_EQ(agent->velocity(), Vector3{});
    const Vector3 at = walker->transform()->position();
    EXPECT_NEAR(at.x, 8.0f, 1e-5f);
    EXPECT_NEAR(at.z, 0.5f, 1e-5f);
    EXPECT_NEAR(at.y, 0.0f, 0.01f);
    // It stays there, at zero.
    Step(30);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_EQ(walker->transform()->position(), at);
}

TEST_F(NavAgentTest, DisabledAgentDoesNotMoveAndReEnabledWalksOn) {
    LoadShop();
    agent->SetDestination({8, 0, 6});
    Step(40);
    agent->setEnabled(false);
    const Vector3 at = walker->transform()->position();
    // At acceleration 10 the walker reaches speed 4 after 0.4 s and 0.8 units. The rest of the 40
    // frames, about 0.27 s, adds roughly 1.1, so it should be near 1.9 and well past 1.
    EXPECT_GT(Vector3::Distance(at, {-8, 0, 0}), 1.0f);
    EXPECT_EQ(agent->remainingDistance(), NavCrowd::kInfinity);
    EXPECT_EQ(agent->velocity(), Vector3{});
    // Disabling takes the agent out of the crowd altogether, which is why distance and velocity
    // read as if it had never had a path.
    EXPECT_EQ(world.GetSystem<NavigationSystem>().agentCount(), 0);
    Step(120);
    EXPECT_EQ(walker->transform()->position(), at);

    // No new SetDestination is made: the component keeps the destination while it is disabled and
    // hands it on when the agent joins the crowd again.
    agent->setEnabled(true);
    EXPECT_EQ(world.GetSystem<NavigationSystem>().agentCount(), 1);
    ASSERT_GT(StepUntilArrived(agent, 600), 0);
    EXPECT_NEAR(walker->transform()->position().x, 8.0f, 1e-5f);
    EXPECT_NEAR(walker->transform()->position().z, 6.0f, 1e-5f);
}

TEST_F(NavAgentTest, ArrivalTestOfShopCharactersFiresOncePerPoint) {
    LoadShop();
    // The scene starts with the agent enabled. It is switched off so that PointWalker's Start is
    // what sets it going.
    agent->setEnabled(false);
    auto* w = walker->AddComponent<PointWalker>();
    // Repeating the last point checks that an arrival is still reported when there is no way left
    // to walk; without it the list would never be finished.
    w->points = {{-8, 0, 4}, {8, 0, 4}, {8, 0, -4}, {8, 0, -4}};  // the last one: already there
    float closest = NavCrowd::kInfinity;
    for (int f = 0; f < 900 && w->arrivedAt.size() < w->points.size(); ++f) {
        Step();
        closest = std::min(closest, FootprintDistance(machine, walker->transform()->position()));
    }
    ASSERT_EQ(w->arrivedAt.size(), w->points.size());
    for (size_t i = 0; i < w->points.size(); ++i) {
        EXPECT_NEAR(w->arrivedAt[i].x, w->points[i].x, 1e-5f) << i;
        EXPECT_NEAR(w->arrivedAt[i].z, w->points[i].z, 1e-5f) << i;
    }
    EXPECT_GE(closest, kClearance);
    EXPECT_FALSE(agent->enabled());
}

TEST_F(NavAgentTest, GlobalSettingsReachTheCrowdAndOutliveSceneChanges) {
    // Set before any scene is loaded, so the values have to reach the crowd through the load and
    // then survive the change to a second scene.
    Navigation::SetAvoidancePredictionTime(0.01f);
    Navigation::SetPathfindingIterationsPerFrame(500);
    LoadShop();
    NavigationSystem& nav = world.GetSystem<NavigationSystem>();
    EXPECT_FLOAT_EQ(nav.crowd().avoidancePredictionTime(), 0.01f);
    EXPECT_EQ(nav.crowd().pathfindingIterationsPerFrame(), 500);
    WriteResource("scenes/Empty.json", R"({"objects": [{"name": "Nothing"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Empty").isLoaded());
    // The mesh is checked after a frame has run with the empty scene.
    Step();
    EXPECT_FALSE(nav.mesh().valid()) << "the shop's mesh went with the shop";
    EXPECT_FLOAT_EQ(Navigation::avoidancePredictionTime(), 0.01f);
    EXPECT_EQ(Navigation::pathfindingIterationsPerFrame(), 500);
}

TEST_F(NavAgentTest, SpeedChangeOfTheComponentAppliesAtOnce) {
    LoadShop();
    // The goal lies straight along z, away from the machine. After 60 frames the walker has
    // covered about 3.2 of the 15 units, so it is at full speed and not yet slowing down.
    agent->SetDestination({-8, 0, 15});
    Step(60);
    ASSERT_NEAR(agent->velocity().magnitude(), 4.0f, 0.05f);
    agent->setSpeed(1.5f);
    // Read before the next Step: the setter itself has to cut the velocity, not the following
    // frame.
    EXPECT_LE(agent->velocity().magnitude(), 1.5f + 1e-5f);
    const Vector3 before = walker->transform()->position();
    Step();
    EXPECT_LE(Vector3::Distance(before, walker->transform()->position()), 1.5f / 60.0f + 1e-4f);
}

TEST_F(NavAgentTest, StoppedAgentStandsAndWarpAndCodeMovesPlaceIt) {
    LoadShop();
    agent->SetDestination({8, 0, 8});
    Step(30);
    agent->setIsStopped(true);
    const Vector3 at = walker->transform()->position();
    Step(30);
    EXPECT_LT(Vector3::Distance(walker->transform()->position(), at), 1e-3f);
    // Stopping holds the agent in place but keeps its path, while the Warp further down drops the
    // path.
    EXPECT_TRUE(agent->hasPath());
    agent->setIsStopped(false);

    ASSERT_TRUE(agent->Warp({5, 0, -5}));
    EXPECT_NEAR(walker->transform()->position().x, 5.0f, 1e-4f);
    EXPECT_FALSE(agent->hasPath());
    Step(10);
    EXPECT_NEAR(walker->transform()->position().x, 5.0f, 1e-3f);

    // Code that moves the Transform puts the agent there; it walks on to its destination.
    agent->SetDestination({-10, 0, -10});
    Step();
    // Unlike Warp, this keeps the destination. From z = 10 to z = -10 it is 20 units, or about 5 s
    // at speed 4, half of the frames allowed.
    walker->transform()->setPosition({-10, 0, 10});
    ASSERT_GT(StepUntilArrived(agent, 600), 0);
    EXPECT_NEAR(walker->transform()->position().z, -10.0f, 1e-5f);
}

TEST_F(NavAgentTest, CopiesOfAnAgentTemplateWalkOnTheirOwn) {
    LoadShop();
    GameObject* tpl = GameObject::CreateInactive("Customer");
    tpl->AddComponent<NavMeshAgent>()->setSpeed(5.0f);
    // The one agent counted is the shop's own walker. The two copies join it only when they are
    // activated, which makes 3.
    EXPECT_EQ(world.GetSystem<NavigationSystem>().agentCount(), 1) << "an inactive template is not in the crowd";
    GameObject* a = Instantiate(tpl, Vector3{-12, 0, -12}, Quaternion::identity());
    GameObject* b = Instantiate(tpl, Vector3{12, 0, 12}, Quaternion::identity());
    a->SetActive(true);
    b->SetActive(true);
    EXPECT_EQ(world.GetSystem<NavigationSystem>().agentCount(), 3);
    auto* na = a->GetComponent<NavMeshAgent>();
    auto* nb = b->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(nb->speed(), 5.0f);
    // The two swap corners, so their ways cross near the machine and they must pass each other.
    // The diagonal is about 34 long, or 6.8 s at speed 5, against the 15 s that 900 frames give.
    na->SetDestination({12, 0, 12});
    nb->SetDestination({-12, 0, -12});
    for (int f = 0; f < 900 && !(na->remainingDistance() == 0.0f && nb->remainingDistance() == 0.0f); ++f) Step();
    EXPECT_EQ(na->remainingDistance(), 0.0f);
    EXPECT_EQ(nb->remainingDistance(), 0.0f);
    Destroy(a);
    // Destroy takes effect within a frame, so the count is read only after this step.
    Step();
    EXPECT_EQ(world.GetSystem<NavigationSystem>().agentCount(), 2);
}

TEST_F(NavAgentTest, SceneWithoutFloorLeavesAgentsStandingWithoutErrors) {
    WriteResource("scenes/Bare.json", R"({"objects": [
        {"name": "Walker", "position": [1, 0, 1], "components": [{"type": "NavMeshAgent"}]}]})");
    test_support::LogCapture logs;
    ASSERT_TRUE(SceneManager::LoadScene("Bare").isLoaded());
    auto* a = GameObject::Find("Walker")->GetComponent<NavMeshAgent>();
    // Refused because there is no mesh to plan on. The agent must then stand still and report an
    // unknown distance, and none of this counts as an error in the log.
    EXPECT_FALSE(a->SetDestination({5, 0, 5}));
    Step(30);
    EXPECT_EQ(GameObject::Find("Walker")->transform()->position(), (Vector3{1, 0, 1}));
    EXPECT_EQ(a->remainingDistance(), NavCrowd::kInfinity);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

TEST_F(NavAgentTest, AnotherSceneBesideTheShopKeepsTheMeshAndTheWalk) {
    LoadShop();
    agent->SetDestination({8, 0, 6});
    Step(20);
    NavigationSystem& nav = world.GetSystem<NavigationSystem>();
    const uint32_t version = nav.mesh().version();
    WriteResource("scenes/GameUI.json", R"({"objects": [{"name": "Canvas"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("GameUI", LoadSceneMode::Additive).isLoaded());
    const float before = agent->remainingDistance();
    Step();
    // An unchanged version means the additive load built no new mesh. The path is therefore not
    // pending again, and the distance goes on shrinking.
    EXPECT_EQ(nav.mesh().version(), version);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_LT(agent->remainingDistance(), before);
}

TEST_F(NavAgentTest, ObstaclePlacedLaterCountsAfterARebuild) {
    LoadShop();
    GameObject* crate = GameObject::Create("Crate");
    // With its size of 1 by 6 the crate covers x from -4.5 to -3.5 and z from -3 to 3, right
    // across the straight line from the walker to the machine.
    crate->transform()->setPosition({-4, 0.5f, 0});
    auto* src = crate->AddComponent<NavMeshSource>();
    src->setKind(NavSourceKind::Obstacle);
    src->setSize({1, 1, 6});
    NavigationSystem& nav = world.GetSystem<NavigationSystem>();
    const uint32_t version = nav.mesh().version();
    EXPECT_EQ(Navigation::Rebuild(), NavBuildStatus::Ok);
    EXPECT_NE(nav.mesh().version(), version);
    machine = src->WorldBox();
    // The point itself lies within the machine's footprint, so the walk ends at a place the mesh
    // can offer, and that still has to count as an arrival.
    agent->SetDestination({0, 0, 0});  // beside the machine, behind the crate
    float closest = NavCrowd::kInfinity;
    ASSERT_GT(StepUntilArrived(agent, 600, &closest), 0);
    EXPECT_GE(closest, kClearance);
}

// The windowed game builds the mesh beside its frames.
TEST_F(NavAgentTest, BackgroundBuildLeavesTheLoadingFrameAndADestinationWaitsForIt) {
    test_support::LogCapture logs;
    NavigationSystem& nav = world.GetSystem<NavigationSystem>();
    // Must come before LoadShop, since loading the scene is what starts the build.
    nav.SetBackgroundBuilds(true);
    LoadShop();
    // The agent's arrival started the build; the loading frame did not wait for it.
    EXPECT_TRUE(nav.buildUnderWay());
    EXPECT_FALSE(nav.mesh().valid());
    EXPECT_FALSE(agent->isOnNavMesh());
    // A destination asked for meanwhile is planned on the real mesh, not refused.
    ASSERT_TRUE(agent->SetDestination({8, 0, 0.5f}));
    // No frame has run since the load, so it was SetDestination that waited for the build and took
    // its mesh.
    EXPECT_FALSE(nav.buildUnderWay());
    EXPECT_TRUE(agent->isOnNavMesh());
    float closest = NavCrowd::kInfinity;
    ASSERT_GT(StepUntilArrived(agent, 600, &closest), 0);
    EXPECT_GE(closest, kClearance);
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

TEST_F(NavAgentTest, BackgroundBuildLandsOnALaterFrameAndAChangedFloorNeverKeepsItsOldMesh) {
    NavigationSystem& nav = world.GetSystem<NavigationSystem>();
    nav.SetBackgroundBuilds(true);
    LoadShop();
    ASSERT_TRUE(nav.buildUnderWay());
    // Frames go on while it builds; one of them takes the mesh and seats the agent.
    for (int f = 0; f < 600 && !agent->isOnNavMesh(); ++f) {
        Step();
        // The loop counts frames, not time. Without the pause, 600 quick frames could go by before
        // the build has ended.
        if (nav.buildUnderWay()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(agent->isOnNavMesh());

    // The machine turns, and while that build is under way a crate appears:
    // the crate's build supersedes it and the walk keeps clear of the crate.
    GameObject::Find("Machine")->transform()->setRotation(Quaternion::AngleAxis(60, Vector3::up()));
    nav.RequestRebuild();
    // In background mode EnsureBuilt starts the build and returns while it is still under way,
    // which the next line confirms.
    nav.EnsureBuilt();
    ASSERT_TRUE(nav.buildUnderWay());
    nav.RequestRebuild();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->setPosition({-4, 0.5f, 0});
    auto* src = crate->AddComponent<NavMeshSource>();
    src->setKind(NavSourceKind::Obstacle);
    src->setSize({1, 1, 6});
    // The crate was placed after the build for the turned machine had begun, so only a newer build
    // can contain it. If the older result were kept, the walk would go through the crate.
    nav.EnsureBuilt();
    ASSERT_TRUE(nav.buildUnderWay());
    machine = src->WorldBox();
    agent->SetDestination({0, 0, 0});  // beside the machine, behind the crate
    float closest = NavCrowd::kInfinity;
    ASSERT_GT(StepUntilArrived(agent, 600, &closest), 0);
    EXPECT_GE(closest, kClearance);

    // Off again: a build under way lands at once, later ones are built on the spot.
    crate->transform()->setPosition({-4, 0.5f, 4});
    nav.RequestRebuild();
    nav.EnsureBuilt();
    nav.SetBackgroundBuilds(false);
    EXPECT_FALSE(nav.buildUnderWay());
    EXPECT_TRUE(nav.mesh().valid());
    const uint32_t version = nav.mesh().version();
    crate->transform()->setPosition({-4, 0.5f, -4});
    nav.RequestRebuild();
    nav.EnsureBuilt();
    EXPECT_FALSE(nav.buildUnderWay());
    // One step up in the version means exactly one build, finished before EnsureBuilt returned.
    EXPECT_EQ(nav.mesh().version(), version + 1);
}

// Customer tests: a small shop written by the test (registry, walkable
// ground, a drop-off counter, pick-up counters, a spawner with its
// templates) on a fixed step, and customers made by hand or by the spawner.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "customers/counter.h"
#include "customers/counter_manager.h"
#include "customers/counter_producer.h"
#include "customers/customer.h"
#include "customers/customer_producer.h"
#include "customers/new_counter_producer.h"
#include "floor/floor_fixture.h"
#include "floor/gold_manager.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/render/mesh_renderer.h"
#include "player/universal_animator.h"

namespace customers_test {

using floor_test::Row;
using floor_test::Rows;

// Two steps make the 0.25 s that the specs below use for stack, splash and jump times, so repeated
// sums land on such a threshold instead of just short of it.
inline constexpr float kStep = 0.125f;  // exact in binary

// Prints six decimals, so 0.25 becomes 0.250000, and a value smaller than about 0.0000005 is
// written as zero.
inline std::string F(float v) { return std::to_string(v); }
inline std::string V(const engine::Vector3& v) { return "[" + F(v.x) + "," + F(v.y) + "," + F(v.z) + "]"; }

// Registry, managers, money and a walkable ground that cash lands on.
inline std::string ShopBase(int bundleMoneyCount = 2, int cashValue = 5) {
    // Returns scene objects separated by commas, with no comma at the end, so a caller adds one
    // before its own objects. The ground box is 1 high and centred at y -0.5, which puts its top
    // at y 0, and it reaches 30 units from the origin along x and z.
    return floor_test::RegistryObjects() + R"(,
      {"name": "Counters", "components": [{"type": "CounterManager"}]},
      {"name": "Gold", "components": [{"type": "GoldManager", "bundleMoneyCount": )" +
           std::to_string(bundleMoneyCount) + R"(, "cashValue": )" + std::to_string(cashValue) + R"(}]},
      {"name": "Ground", "tag": "Floor", "position": [0, -0.5, 0],
       "components": [{"type": "NavMeshSource", "kind": 0}, {"type": "BoxCollider", "size": [60, 1, 60]}]})";
}

struct DropOffSpec {
    engine::Vector3 at{0, 0, 0};
    // A world position, although the queue start is a child of the counter; DropOff converts it.
    engine::Vector3 start{5, 0, 3};
    float startTurn = 90;      // degrees about y: the queue must not follow it
    // When false, the counter gets no queueStartPoint reference, but the QStart child is still
    // created.
    bool withStart = true;
    int maxInQueue = 5;
    // Distance between neighbouring queue places, in world units, not a time.
    float interval = 2;
    int output = 10;           // output capacity
    int cleanMax = 7;
};

// The drop-off counter "Counter" (Counter and CounterProducer on one object).
inline std::string DropOff(const DropOffSpec& s = {}) {
    // The fragment carries its own leading comma because it follows maxInQueueCount directly; an
    // empty one still leaves valid JSON.
    std::string start = s.withStart ? R"(, "queueStartPoint": "#QStart")" : "";
    // Child positions are local, hence start minus at: a counter at (2, 0, 0) with its start at
    // (5, 0, 3) writes (3, 0, 3). The only row has input 0, since this counter takes its goods
    // from customers' hands and only its output capacity matters here. The counter finds its
    // producer through its own id, as both components sit on one object.
    return R"({"name": "Counter", "id": "Counter", "position": )" + V(s.at) + R"(, "components": [
        {"type": "Counter", "counterData": {"maxInQueueCount": )" + std::to_string(s.maxInQueue) + start +
           R"(, "queueInterval": )" + F(s.interval) + R"(}, "cleanClothesMaxCount": )" + std::to_string(s.cleanMax) +
           R"(, "counterProducer": "#Counter"},
        {"type": "CounterProducer", "producerDatasList": )" + Rows({{1, 0, s.output}}) +
           R"(, "inputArea": "#CIn", "outputArea": "#COut", "outputStackInterval": 0.25}],
      "children": [
        {"name": "QStart", "id": "QStart", "position": )" + V(s.start - s.at) + R"(, "rotation": [0, )" +
           F(s.startTurn) + R"(, 0]},
        {"name": "In", "id": "CIn", "tag": "InputArea", "components": [{"type": "CollectingArea"}, {"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Out", "id": "COut", "tag": "OutputArea", "position": [0, 0, -1],
         "components": [{"type": "CollectingArea"}, {"type": "BoxCollider", "isTrigger": true}]}]})";
}

struct PickUpSpec {
    std::string name = "Pick";
    engine::Vector3 at{-6, 0, 0};
    int maxInQueue = 3;
    float interval = 2;
    int input = 10;
    // Seconds between two thrown cash copies of one payment.
    float splash = 0.25f;
    // Bounds of the sideways launch speed. The x range is used as written, while the z range is
    // thrown backwards: 2 to 3 here gives a z velocity of -2 to -3.
    float minX = -1, maxX = 1, minZ = 2, maxZ = 3;
};

// A pick-up counter: its queue starts 2 units in front (+Z) of it, its cash
// template 1 unit up.
inline std::string PickUp(const PickUpSpec& s = {}) {
    // The name prefixes every id, giving PickQ, PickIn or PickCash, so several counters with
    // different names can share a scene without their references crossing. The child names are not
    // prefixed.
    const std::string& n = s.name;
    // With the default position (-6, 0, 0) the first queue place is at (-6, 0, 2) in the world.
    // The cash object is inactive because it is only a template; the copies thrown from it are
    // active.
    return R"({"name": ")" + n + R"(", "id": ")" + n + R"(", "position": )" + V(s.at) + R"(, "components": [
        {"type": "NewCounterProducer", "producerDatasList": )" + Rows({{1, s.input, 1}}) + R"(,
         "finalPart": "#)" + n + R"(Cash", "inputArea": "#)" + n + R"(In", "outputArea": "#)" + n + R"(Out",
         "inputAreaText": "#)" + n + R"(Text", "inputStackInterval": 0.25,
         "splashMoneyData": {"splashInterval": )" + F(s.splash) + R"(, "miniOffsetX": )" + F(s.minX) +
           R"(, "maxOffsetX": )" + F(s.maxX) + R"(, "miniOffsetZ": )" + F(s.minZ) + R"(, "maxOffsetZ": )" + F(s.maxZ) + R"(},
         "counterQueueData": {"maxInQueueCount": )" + std::to_string(s.maxInQueue) + R"(, "queueStartPoint": "#)" + n +
           R"(Q", "queueInterval": )" + F(s.interval) + R"(}}],
      "children": [
        {"name": "Q", "id": ")" + n + R"(Q", "position": [0, 0, 2]},
        {"name": "In", "id": ")" + n + R"(In", "tag": "InputArea", "position": [1, 0, 0],
         "components": [{"type": "CollectingArea"}, {"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Out", "id": ")" + n + R"(Out", "tag": "OutputArea", "position": [-1, 0, 0],
         "components": [{"type": "CollectingArea"}, {"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Text", "id": ")" + n + R"(Text", "components": [{"type": "TextMesh"}]},
        {"name": "Cash", "id": ")" + n + R"(Cash", "tag": "CollectableItem", "active": false, "position": [0, 1, 0],
         "components": [{"type": "CollectableItem", "itemData": {"itemType": 0, "itemThickness": 0.1}},
                        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.4, 0.1, 0.2]}]}]})";
}

// Equal minimum and maximum leave a single possible value, so by default the spawn time and the
// load of each customer are predictable. A test that wants a spread widens the pair.
struct SpawnerSpec {
    float minInterval = 3, maxInterval = 3;
    int minCarry = 2, maxCarry = 2;
    float destroyTime = 1;
    // Written into the spawner's shared put-down and pick-up data, not into the customer template.
    float putInterval = 0.25f, pickInterval = 0.25f;
    std::string extraCarryLevels;  // more carryCountDatas entries, with a leading comma
    // Only one carry level is written unless extraCarryLevels adds more, so a higher level needs
    // entries there.
    int nowLevel = 0;
};

// The spawner "Spawner" at (0, 0, -10) with one customer template, the
// dirty-cloth template and the count-display template, all inactive.
inline std::string Spawner(const SpawnerSpec& s = {}) {
    // The template's own values differ on purpose from the shared ones: jump time 1 against 0.25,
    // speed 3 against 12, acceleration 8 against 200. A customer that still shows the template's
    // numbers therefore did not receive the shared data. The scene must also hold the drop-off
    // counter, which targetCounter refers to by id. The spawn point is 2 behind the spawner, at z
    // -12 in the world.
    return R"({"name": "Spawner", "id": "Spawner", "position": [0, 0, -10], "components": [
        {"type": "CustomerProducer", "customerModelList": ["#CustomerTpl"],
         "customerProdecerData": {"instantiatePoint": "#SpawnPoint", "minProduceInterval": )" + F(s.minInterval) +
           R"(, "maxProduceInterval": )" + F(s.maxInterval) + R"(},
         "carryClothesData": {"clothModel": "#ClothTpl", "clothInterval": 0.25, "carryCountDatas": [{"minCarryCount": )" +
           std::to_string(s.minCarry) + R"(, "maxCarryCount": )" + std::to_string(s.maxCarry) + "}" + s.extraCarryLevels +
           R"(], "nowLevel": )" + std::to_string(s.nowLevel) + R"(},
         "targetCounter": "#Counter", "destroyCustomerTime": )" + F(s.destroyTime) + R"(, "clothUI": "#CountTpl",
         "useSamePutDownData": true, "samePutMotionData": {"useJump": false, "jumpTime": 0.25, "ease": "Linear", "timeInterval": )" +
           F(s.putInterval) + R"(},
         "useSamePickUpData": true, "samePickUpData": {"useJump": false, "jumpTime": 0.25, "ease": "Linear", "timeInterval": )" +
           F(s.pickInterval) + R"(},
         "useSameNavSpeed": true, "SameNavData": {"sameNavSpeed": 12, "sameNavAcc": 200}}],
      "children": [
        {"name": "SpawnPoint", "id": "SpawnPoint", "position": [0, 0, -2]},
        {"name": "CountTpl", "id": "CountTpl", "active": false, "position": [0, 2.5, -2],
         "children": [{"name": "Label", "components": [{"type": "TextMesh"}]}]},
        {"name": "ClothTpl", "id": "ClothTpl", "tag": "CollectableItem", "active": false, "position": [0, 1, -2],
         "components": [{"type": "CollectableItem", "itemData": {"itemType": 4, "itemThickness": 0.25}}],
         "children": [{"name": "Base", "children": [{"name": "Cloth", "components": [{"type": "MeshRenderer"}]}]}]},
        {"name": "CustomerTpl", "id": "CustomerTpl", "active": false, "components": [
           {"type": "Customer", "putMotionData": {"jumpTime": 1}, "pickMotionData": {"jumpTime": 1}},
           {"type": "NavMeshAgent", "speed": 3, "acceleration": 8, "radius": 0.3},
           {"type": "Animator", "controller": "Customer",
            "parameters": [{"name": "Blend", "type": "Float"}, {"name": "Carry", "type": "Bool"}],
            "layers": [{"name": "Base"}, {"name": "Carry"}]}],
         "children": [
           {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "Capsule"}],
            "children": [{"name": "Head", "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]}]},
           {"name": "CollectableItemsParent", "position": [0, 1.2, 0.4]}]}]})";
}

// Tests load a shop first and then use the lookups, which search the current scene by name on
// every call and keep no pointers. Customers come either from MakeCustomer or from the spawner
// text above, and time moves only through Step or StepUntil.
class CustomersTest : public floor_test::FloorTest {
protected:
    // The text must hold at least one object and neither start nor end with a comma, because it is
    // joined to the base objects with one.
    void LoadShop(const std::string& objects) { Load(ShopBase() + "," + objects, "Shop"); }

    // Needs a scene built with DropOff; the result of the search is used without a null check.
    static Counter* DropOffCounter() { return engine::GameObject::Find("Counter")->GetComponent<Counter>(); }
    static CounterProducer* DropOffProducer() { return DropOffCounter()->CounterProducer(); }
    // Returns null when no object has that name, unlike the lookups for the drop-off counter and
    // the spawner.
    static NewCounterProducer* PickCounter(const std::string& name = "Pick") {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<NewCounterProducer>() : nullptr;
    }
    static CustomerProducer* TheSpawner() { return engine::GameObject::Find("Spawner")->GetComponent<CustomerProducer>(); }

    // A customer built by hand at `at`, bound for the drop-off counter, with
    // `dirty` bundles in its hands; it joins the queue at its first frame.
    Customer* MakeCustomer(const engine::Vector3& at, int dirty = 0, float putInterval = 0.25f,
                           float pickInterval = 0.25f) {
        // Created inactive so that all components and fields are in place before SetActive(true)
        // below lets the customer start. The running number keeps names unique.
        engine::GameObject* go = engine::GameObject::CreateInactive("Customer" + std::to_string(++made_));
        go->setTag("Customer");
        go->transform()->setPosition(at);
        auto* c = go->AddComponent<Customer>();
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        // At acceleration 200 the agent reaches speed 12 in 0.06 s, less than half a step, so
        // walking times are close to distance divided by speed.
        agent->setSpeed(12);
        agent->setAcceleration(200);
        agent->setRadius(0.3f);
        go->AddComponent<UniversalAnimator>();
        auto* anim = go->AddComponent<engine::Animator>();
        anim->controller = "Customer";
        anim->layers = {{"Base", 1}, {"Carry", 0}};
        engine::AnimatorParameter blend;
        blend.name = "Blend";
        anim->parameters = {blend};
        engine::GameObject* body = engine::GameObject::Create("Body");
        body->AddComponent<engine::MeshRenderer>();
        // False keeps the local values, so the body sits at the customer's origin wherever the
        // customer stands.
        body->transform()->SetParent(go->transform(), false);
        engine::GameObject* hands = engine::GameObject::Create("CollectableItemsParent");
        hands->transform()->SetParent(go->transform(), false);
        // The same offset as in the spawner's template, so carried items sit at the same height
        // for both kinds of customer.
        hands->transform()->setLocalPosition({0, 1.2f, 0.4f});
        c->targetCounter = DropOffCounter();
        c->putMotionData.jumpTime = 0.25f;
        c->putMotionData.timeInterval = putInterval;
        c->pickMotionData.jumpTime = 0.25f;
        c->pickMotionData.timeInterval = pickInterval;
        c->clothInterval = 0.25f;
        c->collectableItemParent = hands->transform();
        go->SetActive(true);
        // Bundles are handed over only after activation, when the customer is ready to hold them.
        for (int i = 0; i < dirty; ++i) {
            c->AddDirtyClothesToHands(MakeItem(ECollectableItemType::DirtyCloth, at + engine::Vector3(0, 1, 0)));
            // Each carried bundle is also promised to the drop-off output, so its predicted count
            // covers goods still on their way: two bundles raise it by 2.
            DropOffProducer()->SetPredictOutputCount(DropOffProducer()->PredictOutputCount() + 1);
        }
        return c;
    }

    // A clean bundle delivered to a pick-up counter's input by a carrier.
    static engine::GameObject* DeliverClean(Producer* p, float flight = 0.25f) {
        // The bundle starts 3 units behind the counter and 1 up, then flies to the input for the
        // given time. It is returned so that a test can follow it.
        engine::GameObject* go = MakeItem(ECollectableItemType::CleanCloth, p->transform()->position() + engine::Vector3(0, 1, -3));
        Deliver(p, go, flight);
        return go;
    }

    // Steps until `done` holds or `seconds` pass; true when it held.
    template <class Pred> bool StepUntil(Pred done, float seconds, float dt = kStep) {
        // The condition is tested before each step and once more after the last, so one that
        // already holds costs no step. With 0.5 s and the default step that is at most four steps
        // and five tests. The step must be greater than zero for the loop to end.
        for (float t = 0; t < seconds; t += dt) {
            if (done()) return true;
            Step(1, dt);
        }
        return done();
    }

    static bool Near(const engine::Vector3& a, const engine::Vector3& b, float tol = 0.05f) {
        return (a - b).magnitude() <= tol;
    }

    static int CountNamed(const std::string& prefix) {
        int n = 0;
        // Entries can be null, and objects already queued for destruction are left out. Activity
        // is not checked and only the start of the name is compared, so the prefix Customer also
        // matches the spawner's CustomerTpl.
        for (engine::GameObject* go : engine::World::Current()->objects())
            if (go && !go->destroyQueued() && go->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    // The test framework builds a new fixture for each test, so numbering starts again at
    // Customer1.
    int made_ = 0;
};

}  // namespace customers_test

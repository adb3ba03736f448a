// Small floor scenes for the carrying, sway and money tests: a carrier prefab,
// a station prefab with an input and an output area, and stand-ins for the
// roles the collector asks of its carrier (errand, carry pose, walking speed).
#pragma once
#include <string>
#include <vector>

#include "floor/collectable_item.h"
#include "floor/collecting_area.h"
#include "floor/collector.h"
#include "floor/collector_animation.h"
#include "floor/collector_errand.h"
#include "floor/player_move_speed.h"
#include "floor/producer.h"
#include "floor/sway_boxes.h"
#include "support/world_fixture.h"

// A station whose kinds come from the scene and whose areas are filled by hand.
class CarryStation : public Producer {
    ENGINE_COMPONENT(CarryStation)

    int producerType = 0;
    int inputKind = 0;
    int outputKind = 0;

    // The base runs first, so whatever it sets for the type and the two kinds is replaced by the
    // scene's numbers. The casts take a number as it is, so a scene has to give values that the
    // enums define.
    void InitProperties() override {
        Producer::InitProperties();
        SetProducerType(static_cast<EProducerType>(producerType));
        SetInputItemType(static_cast<ECollectableItemType>(inputKind));
        SetOutputItemType(static_cast<ECollectableItemType>(outputKind));
        // The areas come after the setters because they are given what InputItemType and
        // OutputItemType return by then. A station without one of the areas skips that block. A
        // test that wants area and station to disagree must change the area's kind after this has
        // run.
        if (inputArea) {
            inputArea->SetRootProducer(this);
            inputArea->SetCollectableItemType(InputItemType());
        }
        if (outputArea) {
            outputArea->SetRootProducer(this);
            outputArea->SetCollectableItemType(OutputItemType());
        }
    }
    // With no work per frame, stock changes only when a test calls PutOutput or UseInput, or when
    // a carrier brings or takes an item.
    void Update() override {}

    // An item that has landed in the output area, following the output protocol.
    engine::GameObject* PutOutput(ECollectableItemType kind, float thickness = 0.1f,
                                  bool withActions = true) {
        // An output item is entered in three records: the expression count, ForOutputTakeIn and
        // the list. The callback below undoes the same three, so a change to one side needs the
        // matching change on the other.
        SetExpressionOutputCount(ExpressionOutputCount() + 1);
        engine::GameObject* go = MakeItem(kind, thickness, "Out" + std::to_string(++made_));
        go->transform()->setPosition(GetEndOutputPosition());
        ForOutputTakeIn();
        // The end of the list is the top of the stack: after four calls, a loader is expected to
        // take the fourth item first.
        OutputAreaItemList().push_back(go);
        // Without the callback, taking the item leaves the station's records untouched. A test
        // uses this to hold the moment when an item is taken but still listed, and then updates
        // the records itself.
        if (withActions) {
            engine::Ref<CarryStation> self = this;
            engine::Ref<engine::GameObject> ref = go;
            go->GetComponent<CollectableItem>()->OnCollectorEnter.push_back([self, ref]() {
                // An item can be collected after its station is gone; there are then no records
                // left to update.
                if (!self) return;
                self->ForOutputTakeOut();
                auto& list = self->OutputAreaItemList();
                // Removal goes by identity and not by position, so the remaining items keep their
                // order whichever one was taken.
                std::erase_if(list, [&](const engine::Ref<engine::GameObject>& r) { return r == ref; });
                self->SetExpressionOutputCount(self->ExpressionOutputCount() - 1);
            });
        }
        return go;
    }
    // The machine uses one delivered item (the input protocol's consumer side).
    void UseInput() {
        auto& list = InputAreaItemList();
        // With nothing delivered the call changes no count, so a test may call it on an empty
        // input.
        if (list.empty()) return;
        // The pointer is read before the erase, which removes the list's entry. The front is the
        // item delivered earliest. An entry whose object is already gone is still removed and
        // counted out, and just the Destroy is skipped.
        engine::GameObject* go = list.front().get();
        list.erase(list.begin());
        ForInputTakeOut();
        SetExpressionInputCount(ExpressionInputCount() - 1);
        if (go) engine::Destroy(go);
    }

    // Static, so a test can make an item without a station and hand it straight to a collector's
    // OnCollect.
    static engine::GameObject* MakeItem(ECollectableItemType kind, float thickness, const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->setTag("CollectableItem");
        auto* item = go->AddComponent<CollectableItem>();
        item->SetCollectableItemType(kind);
        item->SetItemThickness(thickness);
        return go;
    }

    // These strings are the keys used under "overrides" in the scenes, for example "outputKind":
    // 5, so renaming one means changing the scenes too. The base call keeps the inherited keys,
    // such as "inputArea", readable.
    void Reflect(engine::Reflector& r) override {
        Producer::Reflect(r);
        r.Field("producerType", producerType);
        r.Field("inputKind", inputKind);
        r.Field("outputKind", outputKind);
    }

private:
    // Raised for each item put out and not lowered when one leaves, so names run Out1, Out2, Out3
    // without repeating within a station.
    int made_ = 0;
};

class CarryFakeAnimator : public engine::Component, public CollectorAnimation {
    ENGINE_COMPONENT(CarryFakeAnimator)
    bool isPlayer = false;
    bool carrying = false;
    // Counts calls and not changes: a repeated IsCarrying(true) raises it again.
    int carryCalls = 0;
    void SetIsPlayer(bool v) override { isPlayer = v; }
    void IsCarrying(bool v) override {
        carrying = v;
        ++carryCalls;
    }
};

class CarryFakeHelper : public engine::Component, public CollectorErrand {
    ENGINE_COMPONENT(CarryFakeHelper)
    bool onLoading = true;
    // Empty until a test sets it, and TargetProducer then returns null. The errand cases use that
    // null as a target other than the station being visited.
    engine::Ref<Producer> target;
    bool IsOnLoading() const override { return onLoading; }
    Producer* TargetProducer() const override { return target.get(); }
};

class CarryFakeMover : public engine::Component, public PlayerMoveSpeed {
    ENGINE_COMPONENT(CarryFakeMover)
    float speed = 0.0f;
    // Returns the field unchanged, so a test picks the speed by writing it or through the "speed"
    // key of a scene.
    float NormalizedMoveSpeed() const override { return speed; }
    // The upgrade side is inert: the price is 0, the level is full from the start and Upgrade does
    // nothing, so speed stays as the test left it.
    int GoldForUpgrade() const override { return 0; }
    bool IsFullLevel() const override { return true; }
    void Upgrade() override {}
    void Reflect(engine::Reflector& r) override { r.Field("speed", speed); }
};

namespace carry_test {

// A carrier: controller, collector (hand of `capacity` from a two-row table),
// sway, fake animator; its sensor is a 1 x 2 x 1 box at its feet.
inline const char* kCarrierPrefab = R"({
  "name": "Carrier",
  "components": [
    {"type": "CharacterController", "center": [0, 1, 0], "radius": 0.3, "height": 2},
    {"type": "Collector",
     "collectorDataList": [{"level": 0, "maxCollectCount": 3, "goldForUpdate": 10},
                           {"level": 1, "maxCollectCount": 5, "goldForUpdate": 20}],
     "isPlayer": true, "colliderSelf": "#sensor", "collectedItemParent": "#stack",
     "putMotionData": {"useJump": false, "jumpTime": 0.1, "ease": "Linear", "timeInterval": 0.5},
     "putDownCountPerTime": 3,
     "pickMotionData": {"useJump": false, "jumpTime": 0.1, "ease": "Linear", "timeInterval": 0.2}},
    {"type": "SwayBoxes", "swayData": {"swayTime": 0.5, "swayAmplitude": 0.1, "subObjOffset": 2,
                                        "boxesInterval": [0, 1, 0]}},
    {"type": "CarryFakeAnimator"}
  ],
  "children": [
    {"name": "Stack", "id": "stack", "position": [0, 1, 0.5]},
    {"name": "Sensor", "id": "sensor", "components": [
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [1, 2, 1]},
      {"type": "CollectorCollider"}]}
  ]
})";

// A station at its position with its input area at x - 4 and its output area at x + 4 (2 x 1 x 2 boxes).
inline const char* kStationPrefab = R"({
  "name": "Station",
  "components": [
    {"type": "CarryStation", "inputArea": "#in", "outputArea": "#out", "outputStackInterval": 0.2,
     "producerDatasList": [{"level": 0, "produceInterval": 1, "goldForUpdate": 10,
                            "maxInputAreaCount": 10, "maxOutputAreaCount": 10}]}
  ],
  "children": [
    {"name": "Input", "id": "in", "tag": "InputArea", "position": [-4, 0, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [2, 1, 2]},
      {"type": "CollectingArea"}]},
    {"name": "Output", "id": "out", "tag": "OutputArea", "position": [4, 0, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [2, 1, 2]},
      {"type": "CollectingArea"}]}
  ]
})";

// A test calls LoadFloor, fetches components with Get, places an object with MoveTo and then calls
// Step, because areas react to a new position while the world advances and not inside MoveTo.
class FloorTest : public test_support::WorldTest {
public:
    FloorTest() {
        // Scenes name a prefab by its file name without folder and extension, as in "prefab":
        // "test_carrier". Writing both files in the constructor has them in place before a test
        // body loads a scene.
        WriteResource("prefabs/test_carrier.json", kCarrierPrefab);
        WriteResource("prefabs/test_station.json", kStationPrefab);
    }
    // Loads a scene of the registry, the holder of loose objects and `objects` (JSON list items).
    void LoadFloor(const std::string& objects) {
        // The two fixed objects precede the test's own. The comma is added only when there is
        // something to follow it, since an empty argument would otherwise leave a trailing comma
        // and invalid JSON.
        WriteResource("scenes/Floor.json", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "Loose", "components": [{"type": "TemplateObjectManager"}]})" +
                                               (objects.empty() ? std::string() : "," + objects) + "]}");
        engine::SceneManager::LoadScene("Floor");
        // This frame already belongs to the scene, so a carrier placed inside an area could start
        // work here. The loading and unloading scenes therefore start it at z -10.
        Step();  // Starts
    }
    template <class T>
    T* Get(const std::string& objectName) {
        // EXPECT is used because ASSERT cannot return from a function with a result. A wrong name
        // fails the test with that name and yields null instead of being dereferenced.
        engine::GameObject* go = engine::GameObject::Find(objectName);
        EXPECT_NE(go, nullptr) << objectName;
        return go ? go->GetComponent<T>() : nullptr;
    }
    static engine::Vector3 Pos(float x, float z) { return {x, 0, z}; }
    void MoveTo(const std::string& objectName, const engine::Vector3& p) {
        // The object must exist, as the result of Find is used directly. The move is a jump, not a
        // walk, so nothing on the way is touched.
        engine::GameObject::Find(objectName)->transform()->setPosition(p);
    }
};

}  // namespace carry_test

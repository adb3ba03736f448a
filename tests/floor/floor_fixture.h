// Floor tests: small level scenes written by the test, on a fixed step, and
// the carrier's side of the producer protocols done by hand.
#pragma once
#include <string>
#include <vector>

#include "floor/collectable_item.h"
#include "floor/game_manager.h"
#include "floor/producer.h"
#include "floor/producer_consistency.h"
#include "floor/producer_manager.h"
#include "floor/template_object_manager.h"
#include "floor/washing_machine.h"
#include "platform/tween/tweens.h"
#include "support/world_fixture.h"

namespace floor_test {

// Exact in binary, so timers add up without rounding.
inline constexpr float kDt = 0.25f;

// The registry and its managers as scene objects.
inline std::string RegistryObjects() {
    return R"({"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "ProducerManager"},
                 {"type": "NavManager", "avoidancePredictionTime": 0.25, "pathfindingIterationsPerFrame": 77}]},
              {"name": "Loose", "components": [{"type": "TemplateObjectManager"}]})";
}

// A producer level table: (interval, input capacity, output capacity) per row.
struct Row {
    float interval;
    int input;
    int output;
};
inline std::string Rows(const std::vector<Row>& rows) {
    std::string s = "[";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) s += ",";
        s += "{\"level\": " + std::to_string(i) + ", \"produceInterval\": " + std::to_string(rows[i].interval) +
             ", \"goldForUpdate\": " + std::to_string(100 * (i + 1)) + ", \"maxInputAreaCount\": " +
             std::to_string(rows[i].input) + ", \"maxOutputAreaCount\": " + std::to_string(rows[i].output) + "}";
    }
    return s + "]";
}

// A washing machine named `name` (ids prefixed with it) at x, its input area
// 2 units to the left and its output area 2 to the right. Drum moves and
// output flights take 0.5 s (two frames of kDt).
inline std::string MachineObject(const std::string& name, const std::string& rows, float x = 0,
                                 bool active = true, const std::string& templateComponents =
                                     R"({"type": "CollectableItem", "itemData": {"itemType": 5, "itemThickness": 0.2}})") {
    const std::string n = name;
    return R"({"name": ")" + n + R"(", "id": ")" + n + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "position": [)" + std::to_string(x) + R"(, 0, 0], "components": [
        {"type": "WashingMachine", "producerDatasList": )" + rows + R"(,
         "finalPart": "#)" + n + R"(Tpl", "inputArea": "#)" + n + R"(In", "outputArea": "#)" + n + R"(Out",
         "inputAreaText": "#)" + n + R"(InText", "outputAreaText": "#)" + n + R"(OutText",
         "inputStackInterval": 0.25, "outputStackInterval": 0.5,
         "inputMotionData": {"useJump": false, "jumpTime": 0.5, "ease": "Linear"},
         "pizzaTransform": "#)" + n + R"(Drum",
         "outputMotionData": {"useJump": true, "jumpPower": 0.5, "jumpTime": 0.5, "ease": "Linear"},
         "progressBar": "#)" + n + R"(Bar", "afterWashParticle": "#)" + n + R"(Fx",
         "washingMachineAnimator": "#)" + n + R"(", "WashObj_DEBUG": "#)" + n + R"(WashObj",
         "WashSprite_DEBUG": "#)" + n + R"(Icon"},
        {"type": "Animator", "controller": "WashingMachine",
         "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Close", "type": "Trigger"}]}],
      "children": [
        {"name": "Input", "id": ")" + n + R"(In", "tag": "InputArea", "position": [-2, 0, 0],
         "components": [{"type": "CollectingArea"}, {"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Output", "id": ")" + n + R"(Out", "tag": "OutputArea", "position": [2, 0, 0],
         "components": [{"type": "CollectingArea", "maxMarker": "#)" + n + R"(Max"},
                        {"type": "BoxCollider", "isTrigger": true}],
         "children": [{"name": "Max", "id": ")" + n + R"(Max", "active": false}]},
        {"name": "InText", "id": ")" + n + R"(InText", "components": [{"type": "TextMesh"}]},
        {"name": "OutText", "id": ")" + n + R"(OutText", "components": [{"type": "TextMesh"}]},
        {"name": "Drum", "id": ")" + n + R"(Drum", "position": [0, 1, 0]},
        {"name": "Bar", "id": ")" + n + R"(Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
        {"name": "WashObj", "id": ")" + n + R"(WashObj", "components": [{"type": "MeshRenderer", "color": "#808080"}]},
        {"name": "Icon", "id": ")" + n + R"(Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Tpl", "id": ")" + n + R"(Tpl", "tag": "CollectableItem", "active": false, "position": [0, 1, 0],
         "components": [)" + templateComponents + R"(],
         "children": [{"name": "Base"}, {"name": "Cloth", "components": [{"type": "MeshRenderer"}]}]},
        {"name": "Fx", "id": ")" + n + R"(Fx", "active": false, "position": [0, 1, -1],
         "components": [{"type": "ParticleBurst", "lifetime": 0.5}]}]})";
}

class FloorTest : public test_support::WorldTest {
protected:
    // Loads a level scene made of `objects` (comma-separated OBJECTs).
    engine::Scene Load(const std::string& objects, const std::string& name = "Floor") {
        WriteResource("scenes/" + name + ".json", "{\"objects\": [" + objects + "]}");
        return engine::SceneManager::LoadScene(name);
    }

    static WashingMachine* Machine(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<WashingMachine>() : nullptr;
    }

    // A loose item of `kind`, as a customer or carrier holds one.
    static engine::GameObject* MakeItem(ECollectableItemType kind, const engine::Vector3& at = {0, 1, -3}) {
        engine::GameObject* go = engine::GameObject::Create(kind == ECollectableItemType::DirtyCloth ? "Dirty" : "Item");
        go->setTag("CollectableItem");
        go->transform()->setPosition(at);
        go->AddComponent<CollectableItem>()->SetCollectableItemType(kind);
        return go;
    }

    // The carrier's unloading step: hand over, fly to the landing point, count it on landing.
    static engine::Tween Deliver(Producer* p, engine::GameObject* item, float flight = 0.25f) {
        p->AcceptInput(item);
        PutMotionData put;
        put.jumpTime = flight;
        engine::Ref<Producer> target(p);
        return put.StartDo(item->transform(), p->GetEndInputPosition()).OnComplete([target] {
            if (Producer* t = target.get()) t->SetExpressionInputCount(t->ExpressionInputCount() + 1);
        });
    }
    static engine::GameObject* DeliverDirty(Producer* p, float flight = 0.25f) {
        engine::GameObject* go = MakeItem(ECollectableItemType::DirtyCloth);
        Deliver(p, go, flight);
        return go;
    }

    // The carrier's loading step: take the landed top item (nullptr when there is none).
    static engine::GameObject* TakeTop(Producer* p) {
        if (p->NowOutputAreaCount() < 1 || p->OutputAreaItemList().empty()) return nullptr;
        engine::GameObject* go = p->OutputAreaItemList().back().get();
        auto* item = go ? go->GetComponent<CollectableItem>() : nullptr;
        if (!item || item->IsCollected()) return nullptr;
        item->OnCollected();
        return go;
    }

    static std::vector<std::string> Problems() {
        std::vector<std::string> problems;
        ProducerConsistency::CheckAll(problems);
        return problems;
    }
};

}  // namespace floor_test

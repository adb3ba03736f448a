// Factory tests: small level scenes of parts, package and truck stations
// written by the test, on the floor tests' fixed step, with the carrier's
// side of the producer protocols done by hand (floor_fixture.h).
#pragma once
#include <functional>
#include <string>

#include "factory/package_producer.h"
#include "factory/parts_producer.h"
#include "factory/truck_producer.h"
#include "floor/floor_fixture.h"

namespace factory_test {

using floor_test::Row;
using floor_test::Rows;

// The output layout of a station: one column, or `columns` columns of `height`.
struct Layout {
    // 0 selects the single column, written as useStack false; height is then ignored.
    int columns = 0;
    int height = 0;
};

// Builds the outputStackData value. For n "P" and Layout{2, 3} it gives useStack true,
// stackMaxItemsCount 3 and parentsList ["#PCol0", "#PCol1"]. Those ids must match the ones
// ColumnObjects writes, so change both together.
inline std::string OutputStack(const std::string& n, Layout layout) {
    if (layout.columns == 0) return R"({"useStack": false})";
    std::string parents;
    for (int c = 0; c < layout.columns; ++c) parents += std::string(c ? "," : "") + "\"#" + n + "Col" + std::to_string(c) + "\"";
    return R"({"useStack": true, "stackMaxItemsCount": )" + std::to_string(layout.height) + R"(, "parentsList": [)" +
           parents + "]}";
}

// Each entry begins with a comma because the list is appended after the "Max" child in OutputArea;
// with no columns the result is empty and the JSON stays valid. Column c sits at x = c relative to
// the output area, so columns stand one unit apart.
inline std::string ColumnObjects(const std::string& n, Layout layout) {
    std::string s;
    for (int c = 0; c < layout.columns; ++c)
        s += R"(,{"name": "Col)" + std::to_string(c) + R"(", "id": ")" + n + "Col" + std::to_string(c) +
             R"(", "position": [)" + std::to_string(c) + R"(, 0, 0]})";
    return s;
}

// The output area child (2 units right of the station) with its full marker and text.
inline std::string OutputArea(const std::string& n, Layout layout) {
    // Yields two sibling objects, the area and its text, already joined by a comma; the caller
    // adds the commas before and after the pair. The marker starts inactive, so a test that finds
    // it active knows it was switched on during play.
    return R"({"name": "Output", "id": ")" + n + R"(Out", "tag": "OutputArea", "position": [2, 0, 0],
         "components": [{"type": "CollectingArea", "maxMarker": "#)" + n + R"(Max"},
                        {"type": "BoxCollider", "isTrigger": true}],
         "children": [{"name": "Max", "id": ")" + n + R"(Max", "active": false})" + ColumnObjects(n, layout) + "]}," +
           R"({"name": "OutText", "id": ")" + n + R"(OutText", "components": [{"type": "TextMesh"}]})";
}

// The mirror of OutputArea, 2 units to the left and without marker or columns. It too returns two
// siblings for a "children" list, and the ids end in "In" and "InText", which the station builders
// refer to.
inline std::string InputArea(const std::string& n) {
    return R"({"name": "Input", "id": ")" + n + R"(In", "tag": "InputArea", "position": [-2, 0, 0],
         "components": [{"type": "CollectingArea"}, {"type": "BoxCollider", "isTrigger": true}]},
        {"name": "InText", "id": ")" + n + R"(InText", "components": [{"type": "TextMesh"}]})";
}

// The inactive object a station's finalPart points at. `kind` is written as the itemType number,
// so it has to agree with ECollectableItemType: the parts station passes 1 and the packing station
// 2. With `collectable` false the components list is empty, which lets a test see how the producer
// reports an item it cannot hand over.
inline std::string Template(const std::string& n, int kind, bool collectable = true) {
    return R"({"name": "Tpl", "id": ")" + n + R"(Tpl", "tag": "CollectableItem", "active": false, "position": [0, 1, 0],
         "components": [)" +
           (collectable ? R"({"type": "CollectableItem", "itemData": {"itemType": )" + std::to_string(kind) +
                              R"(, "itemThickness": 0.2}})"
                        : std::string()) +
           "]}";
}

// Column flights (when used) take 0.5 s.
inline std::string PartsObject(const std::string& n, const std::string& rows, Layout layout = {},
                               bool collectable = true, float x = 0) {
    // Every id starts with n, so stations with different names can share a scene without their "#"
    // references crossing. timelineTime matches the timeline's duration of 4, and the expected
    // playback speed is 4 divided by the row's interval, for example 2 for an interval of 2 s.
    // Spin has autoPlay off, so if it plays, the producer started it.
    return R"({"name": ")" + n + R"(", "id": ")" + n + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [
        {"type": "PartsProducer", "producerDatasList": )" + rows + R"(,
         "finalPart": "#)" + n + R"(Tpl", "outputArea": "#)" + n + R"(Out", "outputAreaText": "#)" + n + R"(OutText",
         "outputStackInterval": 0.5, "outputStackData": )" + OutputStack(n, layout) + R"(,
         "outputMotionData": {"useJump": false, "jumpTime": 0.5, "ease": "Linear"},
         "timelineTime": 4, "cycleAnimation": "#)" + n + R"(Spin"}],
      "children": [)" + OutputArea(n, layout) + "," + Template(n, 1, collectable) + R"(,
        {"name": "Machine", "components": [{"type": "TimelinePlayer", "duration": 4}]},
        {"name": "Spin", "id": ")" + n + R"(Spin", "components": [{"type": "TweenAnimation", "animationType": "RotateBy",
          "endValue": [0, 90, 0], "duration": 1, "autoPlay": false}]}]})";
}

// Parts jump onto the table in 0.5 s; the figure is a child with an Animator.
inline std::string PackageObject(const std::string& n, const std::string& rows, float wait = 1.0f,
                                 Layout layout = {}, float x = 6) {
    // The default x of 6, against 0 for the parts station and -6 for the truck, keeps one of each
    // apart in a scene. Sleep and Empty start inactive, so their state in a test shows what the
    // producer decided. With timelineTime 2, a row interval of 2 s plays the timeline at speed 1.
    // The Animator must declare IsWorking, since tests read that parameter to see whether the
    // figure works.
    return R"({"name": ")" + n + R"(", "id": ")" + n + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [
        {"type": "PackageProducer", "producerDatasList": )" + rows + R"(,
         "finalPart": "#)" + n + R"(Tpl", "inputArea": "#)" + n + R"(In", "outputArea": "#)" + n + R"(Out",
         "inputAreaText": "#)" + n + R"(InText", "outputAreaText": "#)" + n + R"(OutText",
         "inputStackInterval": 0.25, "outputStackInterval": 0.5, "outputStackData": )" + OutputStack(n, layout) + R"(,
         "inputMotionData": {"useJump": true, "jumpPower": 0.5, "jumpTime": 0.5},
         "pizzaTransform": "#)" + n + R"(Table",
         "outputMotionData": {"useJump": false, "jumpTime": 0.5},
         "timelineTime": 2, "universalAnimator": "#)" + n + R"(Figure",
         "workerSleepParticle": "#)" + n + R"(Sleep", "inputEmptyParticle": "#)" + n + R"(Empty",
         "waitTimeAtInputArea": )" + std::to_string(wait) + R"(}],
      "children": [)" + InputArea(n) + "," + OutputArea(n, layout) + "," + Template(n, 2) + R"(,
        {"name": "Table", "id": ")" + n + R"(Table", "position": [0, 1, 0]},
        {"name": "Timeline", "components": [{"type": "TimelinePlayer", "duration": 2}]},
        {"name": "Figure", "id": ")" + n + R"(Figure", "position": [0, 0, 1], "components": [
          {"type": "UniversalAnimator"},
          {"type": "Animator", "controller": "Worker", "parameters": [{"name": "Blend", "type": "Float"},
            {"name": "IsWorking", "type": "Bool"}], "layers": [{"name": "Base"}, {"name": "Carry"}]}]},
        {"name": "Sleep", "id": ")" + n + R"(Sleep", "active": false},
        {"name": "Empty", "id": ")" + n + R"(Empty", "active": false}]})";
}

// Boxes fly into the truck in 0.5 s; the cash template sits above the roof.
inline std::string TruckObject(const std::string& n, const std::string& rows, float wait, int bundleCount,
                               float splashInterval, float initSpeedX = 0.0f, float x = -6) {
    // A negative count leaves the key out, so the component keeps its own default; 5 gives
    // "bundleCount": 5 followed by the comma that splashInterval, next in the object, needs.
    const std::string count = bundleCount < 0 ? "" : R"("bundleCount": )" + std::to_string(bundleCount) + ",";
    // Unlike the other two stations this one has no output stack or output text: its output area
    // is "Pay", 2 units in front along -z, and its finalPart is the cash. The cash carries a
    // Rigidbody and a collider of its own, so it can fall from its place at height 3. Body and
    // Door have separate animators, one driven by the trigger "Do" and the other by the bool
    // "IsOpen".
    return R"({"name": ")" + n + R"(", "id": ")" + n + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [
        {"type": "TruckProducer", "producerDatasList": )" + rows + R"(,
         "finalPart": "#)" + n + R"(Cash", "inputArea": "#)" + n + R"(In", "outputArea": "#)" + n + R"(Pay",
         "inputAreaText": "#)" + n + R"(InText", "inputStackInterval": 0.25,
         "splashMoneyData": {)" + count + R"( "splashInterval": )" + std::to_string(splashInterval) + R"(},
         "splashMoneyDataNew": {"initSpeedY": 4, "initSpeedX": )" + std::to_string(initSpeedX) + R"(},
         "boxIntoTruckData": {"intoPositionTF": "#)" + n + R"(Inside", "intoDuration": 0.5, "ease": "Linear"},
         "waitTimeAtInputArea": )" + std::to_string(wait) + R"(, "inputEmptyParticle": "#)" + n + R"(Empty",
         "truckExpandAnimator": "#)" + n + R"(Body", "truckDoorAnimator": "#)" + n + R"(Door"}],
      "children": [)" + InputArea(n) + R"(,
        {"name": "Pay", "id": ")" + n + R"(Pay", "tag": "OutputArea", "position": [0, 0, -2],
         "components": [{"type": "CollectingArea"}, {"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Inside", "id": ")" + n + R"(Inside", "position": [0, 1, 1]},
        {"name": "Body", "id": ")" + n + R"(Body", "components": [{"type": "Animator", "controller": "Truck",
          "parameters": [{"name": "Do", "type": "Trigger"}]}]},
        {"name": "Door", "id": ")" + n + R"(Door", "components": [{"type": "Animator", "controller": "TruckDoor",
          "parameters": [{"name": "IsOpen", "type": "Bool"}]}]},
        {"name": "Empty", "id": ")" + n + R"(Empty", "active": false},
        {"name": "Cash", "id": ")" + n + R"(Cash", "tag": "CollectableItem", "active": false, "position": [0, 3, 0],
         "components": [{"type": "CollectableItem", "itemData": {"itemType": 3}}, {"type": "Rigidbody", "mass": 0.2},
                        {"type": "BoxCollider", "size": [0.5, 0.1, 0.25]}]}]})";
}

// Adds to the floor tests what a station test needs: finding a station by name, stepping with or
// without the bookkeeping check, and delivering an item with no flight to wait for.
class FactoryTest : public floor_test::FloorTest {
protected:
    template <class T>
    static T* Station(const std::string& name) {
        // Gives nullptr both when no object has the name and when it lacks the component, so a
        // misspelt name shows up as a null station in the test.
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Steps one frame at a time, checking the producers' bookkeeping after each.
    void StepChecked(int frames, float dt = floor_test::kDt) {
        // Checking after each single frame catches a count that is wrong for one frame and right
        // again in the next.
        for (int i = 0; i < frames; ++i) {
            Step(1, dt);
            auto problems = Problems();
            // A fatal failure leaves this helper but not the test that called it, so the test's
            // later lines still run. The message is built on failure alone, so front() is not
            // called on an empty list.
            ASSERT_TRUE(problems.empty()) << problems.front();
        }
    }
    // Steps (frames of `dt`) until `done` holds; false if it never did within `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, float dt = floor_test::kDt) {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // on success the world stands in the first frame where it held. Problems() is not
        // consulted here; use StepChecked where the bookkeeping matters.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step(1, dt);
        }
        // Covers the last step: maxFrames steps allow maxFrames + 1 looks at the condition.
        return done();
    }
    // A landed item of `kind` delivered to p's input (the flight completed at once).
    static engine::GameObject* DeliverLanded(Producer* p, ECollectableItemType kind) {
        // Completing the flight here means the item has landed before the next step, so a test can
        // count frames from the delivery. The returned pointer is raw; hold it in a Ref if the
        // station may use the item up during the test.
        engine::GameObject* go = MakeItem(kind);
        Deliver(p, go).Complete();
        return go;
    }
};

}  // namespace factory_test

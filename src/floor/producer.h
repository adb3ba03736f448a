// Producer: the base of every station with an input and/or an output area.
//
// It owns the two areas, the level table, the area texts and the four
// counters that keep the areas consistent while items are still flying:
//
//                 early count (at hand-over / production)   late count (at landing)
//   input side    NowInputAreaCount  - gates deliveries      ExpressionInputCount - gates production
//   output side   ExpressionOutputCount - gates production   NowOutputAreaCount   - gates loading
//
// Output protocol (each producer): production adds 1 to ExpressionOutputCount,
// copies finalPart and sends it to GetEndOutputPosition(); on landing
// ForOutputTakeIn() and append to OutputAreaItemList, and the item's
// OnCollectorEnter gets: ForOutputTakeOut(); remove from the list; hide the
// area's maxMarker; ExpressionOutputCount - 1.
// Input protocol (carriers): while MaxInputAreaCount - NowInputAreaCount > 0,
// AcceptInput(item) and, if it was accepted, fly it to GetEndInputPosition(),
// and on landing add 1 to ExpressionInputCount. Using an item calls ForInputTakeOut() and removes it
// from InputAreaItemList; finishing one production subtracts 1 from
// ExpressionInputCount.
//
// Landing points: n is the newest item's index (input: NowInputAreaCount - 1,
// output: ExpressionOutputCount - 1), "up" the world's vertical axis, integer
// divisions truncate. Single column: area + up * interval * n. One column
// after the other: c = n / stackMaxItemsCount, h = n % stackMaxItemsCount on
// parentsList[c]. In turn: c = n % parents, h = n / parents.
#pragma once
#include <string>
#include <vector>

#include "floor/collecting_area.h"
#include "floor/e_collectable_item_type.h"
#include "floor/e_producer_type.h"
#include "floor/producer_data.h"
#include "floor/stack_data.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui/text_mesh.h"

class Producer : public engine::Component {
    ENGINE_COMPONENT(Producer)

    // ---- settings (scene fields of the same names)
    std::vector<ProducerData> producerDatasList;    // level table
    engine::Ref<engine::GameObject> finalPart;      // output item template (inactive)
    engine::Ref<CollectingArea> inputArea;
    engine::Ref<CollectingArea> outputArea;
    engine::Ref<engine::TextMesh> inputAreaText;
    engine::Ref<engine::TextMesh> outputAreaText;
    float inputStackInterval = 0.0f;
    float outputStackInterval = 0.0f;
    StackData inputStackData;
    StackData outputStackData;
    engine::Ref<engine::GameObject> upgradeArea;

    // ---- claims by staff; the producer itself never reads them
    bool hasInputBeenOccupied = false;
    bool hasOutputBeenOccupied = false;

    // ---- run-time state
    EProducerType ProducerType() const { return producerType_; }
    ECollectableItemType InputItemType() const { return inputItemType_; }
    ECollectableItemType OutputItemType() const { return outputItemType_; }
    int NowLevel() const { return nowLevel_; }
    float ProduceInterval() const { return produceInterval_; }
    float PassTime() const { return passTime_; }

    int NowInputAreaCount() const { return nowInputAreaCount_; }
    void SetNowInputAreaCount(int v);    // refreshes the input text
    int MaxInputAreaCount() const { return maxInputAreaCount_; }
    int NowOutputAreaCount() const { return nowOutputAreaCount_; }
    void SetNowOutputAreaCount(int v);   // refreshes the output text
    int MaxOutputAreaCount() const { return maxOutputAreaCount_; }
    int ExpressionInputCount() const { return expressionInputCount_; }
    void SetExpressionInputCount(int v) { expressionInputCount_ = v; }
    int ExpressionOutputCount() const { return expressionOutputCount_; }
    void SetExpressionOutputCount(int v) { expressionOutputCount_ = v; }

    // Items in each area in arrival order; back() is the top of the stack.
    std::vector<engine::Ref<engine::GameObject>>& InputAreaItemList() { return inputAreaItemList_; }
    std::vector<engine::Ref<engine::GameObject>>& OutputAreaItemList() { return outputAreaItemList_; }
    const std::vector<engine::Ref<engine::GameObject>>& InputAreaItemList() const { return inputAreaItemList_; }
    const std::vector<engine::Ref<engine::GameObject>>& OutputAreaItemList() const { return outputAreaItemList_; }

    engine::Vector3 GetInputAreaPosition() const;
    engine::Vector3 GetOutputAreaPosition() const;
    bool IsFullLevel() const { return nowLevel_ >= static_cast<int>(producerDatasList.size()) - 1; }
    int GoldForUpdate() const;
    bool IsInputAreaFull() const { return nowInputAreaCount_ >= maxInputAreaCount_; }
    bool IsOutputAreaFull() const { return expressionOutputCount_ >= maxOutputAreaCount_; }

    // ---- virtual operations, in slot order
    void Start() override;                        // 1: DataCheck(), InitProperties()
    void Update() override;                       // 2: nothing
    virtual void Produce();                       // 3: nothing
    virtual void DataCheck();                     // 4: repairs the level table
    virtual void InitProperties();                // 5: interval and capacities from row 0
    virtual void ForInputTakeIn();                // 6: NowInputAreaCount + 1
    virtual void ForInputTakeOut();               // 7: NowInputAreaCount - 1
    virtual void ForOutputTakeIn();               // 8: NowOutputAreaCount + 1
    virtual void ForOutputTakeOut();              // 9: NowOutputAreaCount - 1
    virtual void RefreshInputAreaText();          // 10: "now/max"
    virtual void RefreshOutputAreaText();         // 11
    virtual void HideOrShowUpgradeArea(bool isShow);  // 12
    // 13: registers a delivered item; false (with an error line) when it is refused
    // (not an item, or not of the input area's kind): the carrier then keeps it.
    virtual bool AcceptInput(engine::GameObject* go);
    virtual void UpgradeProducer();               // 14: next level
    virtual void RearrangeOutputAreaItems();      // 15: closes gaps in a single output column
    virtual engine::Vector3 GetNormalEndInputPosition();    // 16
    virtual engine::Vector3 GetStackEndInputPosition();     // 17
    virtual engine::Vector3 GetAverageEndInputPosition();   // 18
    virtual engine::Vector3 GetEndInputPosition();          // 19
    virtual engine::Vector3 GetNormalEndOutputPosition();   // 20
    virtual engine::Vector3 GetStackEndOutputPosition();    // 21
    virtual engine::Vector3 GetAverageEndOutputPosition();  // 22
    virtual engine::Vector3 GetEndOutputPosition();         // 23

    // Moves an output item that has just landed onto the real top of the landed
    // stack (index: the items in OutputAreaItemList), which differs from the
    // place reserved at production when an item was taken during its flight.
    void PlaceOnOutputTop(engine::GameObject* item) const;

    void Reflect(engine::Reflector& r) override;

protected:
    void SetProducerType(EProducerType t) { producerType_ = t; }
    void SetInputItemType(ECollectableItemType t) { inputItemType_ = t; }
    void SetOutputItemType(ECollectableItemType t) { outputItemType_ = t; }
    void SetNowLevel(int v) { nowLevel_ = v; }
    void SetProduceInterval(float v) { produceInterval_ = v; }
    void SetPassTime(float v) { passTime_ = v; }
    void SetMaxInputAreaCount(int v) { maxInputAreaCount_ = v; }
    void SetMaxOutputAreaCount(int v) { maxOutputAreaCount_ = v; }

    // The three layouts for the newest item index n on one side.
    engine::Vector3 NormalPosition(const CollectingArea* area, float interval, int n) const;
    engine::Vector3 StackPosition(const CollectingArea* area, const StackData& data, float interval, int n) const;
    engine::Vector3 AveragePosition(const CollectingArea* area, const StackData& data, float interval, int n) const;

private:
    EProducerType producerType_ = EProducerType::_NULL;
    ECollectableItemType inputItemType_ = ECollectableItemType::_NULL;
    ECollectableItemType outputItemType_ = ECollectableItemType::_NULL;
    int nowLevel_ = 0;
    float produceInterval_ = 1.0f;
    float passTime_ = 0.0f;
    int nowInputAreaCount_ = 0;
    int maxInputAreaCount_ = 0;
    int nowOutputAreaCount_ = 0;
    int maxOutputAreaCount_ = 0;
    int expressionInputCount_ = 0;
    int expressionOutputCount_ = 0;
    std::vector<engine::Ref<engine::GameObject>> inputAreaItemList_;
    std::vector<engine::Ref<engine::GameObject>> outputAreaItemList_;
};

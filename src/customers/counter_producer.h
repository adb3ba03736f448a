// CounterProducer: the drop-off counter's producer. It has an output area
// and no input (its input kind is _NULL, so no carrier unloads here):
// customers hand their dirty bundles over with AddOutPut, carriers load
// them from the output area like from any producer's.
//
// Counting: AddOutPut lists the item and reserves its place at once
// (ExpressionOutputCount + 1) while it is still flying; the customer's
// flight calls ForOutputTakeIn on landing (NowOutputAreaCount + 1). Taking
// it undoes both and lowers PredictOutputCount, the dirty items promised to
// this counter (in customers' hands or lying here), which gates the spawner.
// Each time a take empties the output, MaxInputAreaCount becomes the
// counter's cleanClothesMaxCount.
#pragma once
#include "floor/producer.h"

class Counter;

class CounterProducer : public Producer {
    ENGINE_COMPONENT(CounterProducer)

    int predictOutputCount = 0;

    int PredictOutputCount() const { return predictOutputCount; }
    void SetPredictOutputCount(int v) { predictOutputCount = v; }
    Counter* GetCounter() const;
    void SetCounter(Counter* c);

    // A customer hands one dirty item over (before its flight starts).
    void AddOutPut(engine::GameObject* item);
    void SetMaxInputCount(int count) { SetMaxInputAreaCount(count); }

    void Start() override;
    void InitProperties() override;
    void ForOutputTakeOut() override;
    void Reflect(engine::Reflector& r) override;

private:
    void OnItemTaken(const engine::Ref<engine::GameObject>& item);

    engine::Ref<Counter> counter_;
};

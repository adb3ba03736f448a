// ProducerData: one row of a producer's level table (row i is level i).
// The constructor and the setters normalise what they are given; rows read
// from a scene file are repaired by Producer::DataCheck instead.
#pragma once
#include "platform/reflect.h"

struct ProducerData {
    int level = 0;
    float produceInterval = 0.0f;  // seconds per output item
    int goldForUpdate = 0;         // price of the upgrade offered at this level
    int maxInputAreaCount = 0;
    int maxOutputAreaCount = 0;

    ProducerData() = default;
    // A negative level becomes 0, an interval <= 0 becomes 1, a negative price
    // 1000, a waitAreaLimit below 2 becomes 1; waitAreaLimit sets both capacities.
    ProducerData(int level, float produceInterval, int goldForUpdate, int waitAreaLimit);

    int Level() const { return level; }
    void SetLevel(int v) { level = v < 0 ? 0 : v; }
    float ProduceInterval() const { return produceInterval; }
    void SetProduceInterval(float v) { produceInterval = v <= 0.0f ? 1.0f : v; }
    int GoldForUpdate() const { return goldForUpdate; }
    void SetGoldForUpdate(int v) { goldForUpdate = v < 0 ? 1000 : v; }
    int MaxInputAreaCount() const { return maxInputAreaCount; }
    void SetMaxInputAreaCount(int v) { maxInputAreaCount = v < 2 ? 1 : v; }
    int MaxOutputAreaCount() const { return maxOutputAreaCount; }
    void SetMaxOutputAreaCount(int v) { maxOutputAreaCount = v < 2 ? 1 : v; }

    void Reflect(engine::Reflector& r) {
        r.Field("level", level);
        r.Field("produceInterval", produceInterval);
        r.Field("goldForUpdate", goldForUpdate);
        r.Field("maxInputAreaCount", maxInputAreaCount);
        r.Field("maxOutputAreaCount", maxOutputAreaCount);
    }
};

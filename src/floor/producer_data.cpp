/*
 * Builds one table row through its setters, so a waitAreaLimit of 0 yields capacities of 1.
 */
#include "floor/producer_data.h"

ProducerData::ProducerData(int level_, float produceInterval_, int goldForUpdate_, int waitAreaLimit) {
    SetLevel(level_);
    SetProduceInterval(produceInterval_);
    SetGoldForUpdate(goldForUpdate_);
    SetMaxInputAreaCount(waitAreaLimit);
    SetMaxOutputAreaCount(waitAreaLimit);
}

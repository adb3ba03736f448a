/*
 * Draws a fresh spawn wait between the configured bounds on every call.
 */
#include "customers/customer_prodecer_data.h"

#include "platform/world.h"

float CustomerProdecerData::GetRandomProdeceInterval() const {
    return engine::Random::Range(minProduceInterval, maxProduceInterval);
}

// Report keys of the factory chain: parts made, boxes packed, boxes the
// trucks swallowed, from the stations of the loaded level.
#include "factory/package_producer.h"
#include "factory/parts_producer.h"
#include "factory/truck_producer.h"
#include "platform/world.h"
#include "sim/sim_report.h"

namespace {

template <class T, class Count>
long long Sum(Count count) {
    long long n = 0;
    for (T* p : engine::FindObjectsOfType<T>(true)) n += (p->*count)();
    return n;
}

}  // namespace

SIM_REPORT_FIELD("partsMade", [] { return nlohmann::ordered_json(Sum<PartsProducer>(&PartsProducer::PartsMade)); });
SIM_REPORT_FIELD("boxesPacked", [] { return nlohmann::ordered_json(Sum<PackageProducer>(&PackageProducer::BoxesMade)); });
SIM_REPORT_FIELD("boxesShipped", [] { return nlohmann::ordered_json(Sum<TruckProducer>(&TruckProducer::BoxesSwallowed)); });

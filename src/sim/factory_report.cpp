// Report keys of the factory chain: parts made, boxes packed, boxes the
// trucks swallowed and the cash bundles they threw out, over the whole run
// (stations of scenes gone included) and per 2-minute window.
#include "sim/factory_timeline.h"
#include "sim/sim_report.h"

namespace {

using Json = nlohmann::ordered_json;

// The run's totals, with what the loaded stations made since the last sample.
long long Total(FactoryTimeline::Count count) {
    FactoryTimeline& t = FactoryTimeline::Current();
    t.Flush();
    return t.Totals()[count];
}

}  // namespace

SIM_REPORT_FIELD("partsMade", [] { return Json(Total(FactoryTimeline::PartsMade)); });
SIM_REPORT_FIELD("boxesPacked", [] { return Json(Total(FactoryTimeline::BoxesPacked)); });
SIM_REPORT_FIELD("boxesShipped", [] { return Json(Total(FactoryTimeline::BoxesShipped)); });
SIM_REPORT_FIELD("truckBundles", [] { return Json(Total(FactoryTimeline::TruckBundles)); });
SIM_REPORT_FIELD("factoryPerWindow", [] {
    Json list = Json::array();
    FactoryTimeline& t = FactoryTimeline::Current();
    t.Flush();
    if (!t.SawFactory()) return list;
    for (const FactoryTimeline::Counts& w : t.PerWindow())
        list.push_back(Json{{"partsMade", w[FactoryTimeline::PartsMade]},
                            {"boxesPacked", w[FactoryTimeline::BoxesPacked]},
                            {"boxesShipped", w[FactoryTimeline::BoxesShipped]},
                            {"truckBundles", w[FactoryTimeline::TruckBundles]}});
    return list;
});

// laundry-sim's staff key (helpersHired and servedPerWindow come from the
// run's timeline, sim_timeline.h):
//   helperMaxIdleSeconds  the longest a helper made no headway (it neither
//                         moved nor took or put down an item) while some
//                         drop-off counter or washing machine held output
//                         (claimed or not: a helper stuck on its errand
//                         counts as much as one left polling); looked at
//                         every quarter of a simulated second
#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "customers/counter_producer.h"
#include "floor/collector.h"
#include "floor/game_manager.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "platform/engine.h"
#include "sim/sim_report.h"
#include "staff/helper.h"

namespace {

constexpr double kSampleEvery = 0.25;  // seconds of simulated time between looks
constexpr float kStandStill = 0.05f;   // world units: less between two looks is standing

template <class T> bool AnyOutput(const std::vector<engine::Ref<T>>& list) {
    for (const auto& ref : list) {
        const T* p = ref.get();
        if (p && !p->OutputAreaItemList().empty()) return true;
    }
    return false;
}

bool WorkWaiting() {
    GameManager* gm = GameManager::Instance();
    ProducerManager* producers = gm ? gm->ProducerManager() : nullptr;
    return producers &&
           (AnyOutput(producers->CounterProducersList()) || AnyOutput(producers->WashingMachinesList()));
}

struct StaffWatch {
    struct Idle {
        engine::Ref<Helper> helper;
        double since = 0;  // last headway, or last moment with no work waiting
        engine::Vector3 position{};
        int hand = 0;
    };
    std::vector<Idle> idle;
    double maxIdle = 0;
    double lastLook = -kSampleEvery;

    void Sample(double now) {
        if (now + 1e-9 < lastLook) *this = StaffWatch();  // time went back: another run in this process
        if (now - lastLook < kSampleEvery - 1e-9) return;
        lastLook = now;
        const bool waiting = WorkWaiting();
        std::erase_if(idle, [](const Idle& i) { return !i.helper; });
        for (Helper* h : engine::FindObjectsOfType<Helper>()) {
            if (h->isOriginHelper) continue;
            auto it = std::find_if(idle.begin(), idle.end(), [h](const Idle& i) { return i.helper.get() == h; });
            const engine::Vector3 position = h->transform()->position();
            const int hand = h->Collector() ? h->Collector()->ItemsCountInHand() : 0;
            if (it == idle.end()) it = idle.insert(idle.end(), Idle{h, now, position, hand});
            const bool headway = (position - it->position).magnitude() > kStandStill || hand != it->hand;
            it->position = position;
            it->hand = hand;
            if (headway || !waiting) it->since = now;
            maxIdle = std::max(maxIdle, now - it->since);
        }
    }
};

StaffWatch& Watch() {
    static StaffWatch watch;
    return watch;
}

}  // namespace

SIM_REPORT_SAMPLER([](double simSeconds) { Watch().Sample(simSeconds); });
SIM_REPORT_FIELD("helperMaxIdleSeconds", [] { return nlohmann::ordered_json(Watch().maxIdle); });

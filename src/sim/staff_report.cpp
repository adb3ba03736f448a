// laundry-sim's staff keys:
//   helpersHired          the roster's hired count at the end (null without a roster)
//   servedPerWindow       customers served in each whole 2-minute window of the run
//   helperMaxIdleSeconds  the longest a helper stood polling (neither loading
//                         nor delivering) while some drop-off counter or
//                         washing machine held output nobody had claimed
//                         (looked at every quarter of a simulated second)
#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "customers/counter_producer.h"
#include "customers/customer_producer.h"
#include "floor/game_manager.h"
#include "floor/producer_manager.h"
#include "floor/washing_machine.h"
#include "platform/engine.h"
#include "sim/sim_report.h"
#include "staff/helper.h"
#include "staff/worker_manager.h"

namespace {

constexpr double kWindowSeconds = 120.0;
constexpr double kSampleEvery = 0.25;  // seconds of simulated time between looks

long long Served() {
    long long n = 0;
    for (CustomerProducer* s : engine::FindObjectsOfType<CustomerProducer>(true)) n += s->ServedCount();
    return n;
}

template <class T> bool UnclaimedOutput(const std::vector<engine::Ref<T>>& list) {
    for (const auto& ref : list) {
        const T* p = ref.get();
        if (p && !p->OutputAreaItemList().empty() && !p->hasOutputBeenOccupied) return true;
    }
    return false;
}

bool WorkWaiting() {
    GameManager* gm = GameManager::Instance();
    ProducerManager* producers = gm ? gm->ProducerManager() : nullptr;
    return producers &&
           (UnclaimedOutput(producers->CounterProducersList()) || UnclaimedOutput(producers->WashingMachinesList()));
}

struct StaffWatch {
    std::vector<long long> windows;  // served in each whole window
    long long servedAtWindowStart = 0;
    double windowStart = 0;
    struct Idle {
        engine::Ref<Helper> helper;
        double since = -1;  // < 0: not idle with work waiting
    };
    std::vector<Idle> idle;
    double maxIdle = 0;
    double lastLook = -kSampleEvery;
    double lastNow = 0;

    void Sample(double now) {
        // A run's last frame may end a little before its nominal second: half a step counts as there.
        const double halfStep = (now - lastNow) / 2;
        lastNow = now;
        while (now + halfStep >= windowStart + kWindowSeconds) {
            const long long served = Served();
            windows.push_back(served - servedAtWindowStart);
            servedAtWindowStart = served;
            windowStart += kWindowSeconds;
        }
        if (now - lastLook < kSampleEvery - 1e-9) return;
        lastLook = now;
        const bool waiting = WorkWaiting();
        std::erase_if(idle, [](const Idle& i) { return !i.helper; });
        for (Helper* h : engine::FindObjectsOfType<Helper>()) {
            if (h->isOriginHelper) continue;
            auto it = std::find_if(idle.begin(), idle.end(), [h](const Idle& i) { return i.helper.get() == h; });
            if (it == idle.end()) it = idle.insert(idle.end(), Idle{h, -1});
            const bool polling = !h->IsOnLoading() && !h->IsOnUnloading();
            if (!(waiting && polling)) {
                it->since = -1;
            } else {
                if (it->since < 0) it->since = now;
                maxIdle = std::max(maxIdle, now - it->since);
            }
        }
    }
};

StaffWatch& Watch() {
    static StaffWatch watch;
    return watch;
}

}  // namespace

SIM_REPORT_SAMPLER([](double simSeconds) { Watch().Sample(simSeconds); });
SIM_REPORT_FIELD("servedPerWindow", [] { return nlohmann::ordered_json(Watch().windows); });
SIM_REPORT_FIELD("helperMaxIdleSeconds", [] { return nlohmann::ordered_json(Watch().maxIdle); });
SIM_REPORT_FIELD("helpersHired", [] {
    GameManager* gm = GameManager::Instance();
    ::WorkerManager* roster = gm ? gm->WorkerManager() : nullptr;
    return roster ? nlohmann::ordered_json(roster->WorkerCount()) : nlohmann::ordered_json();
});

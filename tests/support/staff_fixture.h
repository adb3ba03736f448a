// Staff tests: a small shop written by the test (registry, ground, a
// drop-off counter, a pick-up counter, washing machines, the roster) with
// helpers made from the real helper prefab, on a fixed step.
//
// Layout (top view, +z up the page):
//   drop-off counter (-8, 8), its output at (-8, 7)      pick-up counter (8, 8), its input at (9, 8)
//   machine WashA (-4, -6): input (-6, -6), output (-2, -6)
//   machine WashB ( 4, -6): input ( 2, -6), output ( 6, -6)
#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "customers/customers_fixture.h"
#include "floor/collector.h"
#include "platform/nav/nav_mesh_agent.h"
#include "staff/helper.h"
#include "staff/worker_manager.h"
#include "staff/worker_move.h"

namespace staff_test {

using customers_test::F;
using customers_test::V;

inline std::string ReadSource(const std::string& rel) {
    std::ifstream in(std::string(LAUNDRY_TEST_SOURCE_DIR) + "/" + rel);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The roster "Staff" with a hiring table of the given prices.
inline std::string RosterObject(const std::string& prices = "[100, 200, 300, 0]", int count = 0, int speedLevel = 0,
                          int capacityLevel = 0) {
    nlohmann::json rows = nlohmann::json::array();
    for (int p : nlohmann::json::parse(prices)) rows.push_back({{"goldForHire", p}});
    return R"({"name": "Staff", "components": [{"type": "WorkerManager", "workerDatasList": )" + rows.dump() +
           R"(, "workerCount": )" + std::to_string(count) + R"(, "workerSpeedLevel": )" + std::to_string(speedLevel) +
           R"(, "workerCapacityLevel": )" + std::to_string(capacityLevel) + "}]}";
}

// A helper from the real prefab; `helperFields` are extra Helper settings (with a leading comma).
inline std::string HelperObject(const std::string& name, const engine::Vector3& at, bool active = true,
                                const std::string& helperFields = "") {
    return R"({"prefab": "helper", "name": ")" + name + R"(", "position": )" + V(at) +
           R"(, "active": )" + (active ? "true" : "false") + R"(, "overrides": {"Helper": {"collectErrorTime": 3)" +
           helperFields + "}}}";
}

inline std::string Machines() {
    const std::string rows = floor_test::Rows({{1, 6, 6}});
    std::string a = floor_test::MachineObject("WashA", rows, -4);
    std::string b = floor_test::MachineObject("WashB", rows, 4);
    // Both at z = -6.
    const std::string from = R"(, 0, 0], "components")";
    a.replace(a.find(from), from.size(), R"(, 0, -6], "components")");
    b.replace(b.find(from), from.size(), R"(, 0, -6], "components")");
    return a + "," + b;
}

class StaffTest : public customers_test::CustomersTest {
protected:
    StaffTest() { WriteResource("prefabs/helper.json", ReadSource("assets/prefabs/helper.json")); }

    // The shop with `extra` objects (comma-separated, may be empty).
    void LoadStaffShop(const std::string& extra) {
        customers_test::DropOffSpec drop;
        drop.at = {-8, 0, 8};
        drop.start = {-8, 0, 11};
        customers_test::PickUpSpec pick;
        pick.at = {8, 0, 8};
        LoadShop(customers_test::DropOff(drop) + "," + customers_test::PickUp(pick) + "," + Machines() +
                 (extra.empty() ? "" : "," + extra));
        Step(1, customers_test::kStep);  // Starts
    }

    static Helper* GetHelper(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<Helper>() : nullptr;
    }
    // Also inactive ones (GameObject::Find sees active objects only).
    static Helper* GetInactiveHelper(const std::string& name) {
        for (Helper* h : engine::FindObjectsOfType<Helper>(true))
            if (h->gameObject()->name() == name) return h;
        return nullptr;
    }
    static WorkerManager* TheRoster() { return engine::FindObjectOfType<WorkerManager>(); }

    // A dirty bundle handed over to the drop-off counter and landed there.
    static engine::GameObject* PutOnDropOff() {
        CounterProducer* counter = DropOffProducer();
        engine::GameObject* go = MakeItem(ECollectableItemType::DirtyCloth);
        counter->SetPredictOutputCount(counter->PredictOutputCount() + 1);
        counter->AddOutPut(go);
        go->transform()->setPosition(counter->GetEndOutputPosition());
        counter->ForOutputTakeIn();
        return go;
    }

    // Washes `n` bundles in `machine` until they lie in its output area.
    bool WashInto(WashingMachine* machine, int n) {
        for (int i = 0; i < n; ++i) DeliverDirty(machine);
        return StepUntil([&] { return static_cast<int>(machine->OutputAreaItemList().size()) >= n &&
                                      machine->NowOutputAreaCount() >= n; },
                         n * 2.0f + 5.0f);
    }

    // A bundle of `kind` put into the helper's hands (as its collector's pick does).
    static void GiveItem(Helper* h, ECollectableItemType kind) {
        h->Collector()->OnCollect(MakeItem(kind, h->transform()->position() + engine::Vector3(0, 1, 0)));
    }
};

}  // namespace staff_test

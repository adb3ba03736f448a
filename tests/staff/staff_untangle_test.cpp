// Many staff put at one station of the real levels, as a jam leaves them:
// they untangle, only one keeps the station's point, and the chain keeps
// making something in every minute after the first.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "customers/customer_producer.h"
#include "factory/truck_producer.h"
#include "floor/producer.h"
#include "platform/nav/nav_mesh_agent.h"
#include "staff/staff_errand.h"
#include "support/staff_fixture.h"
#include "upgrades/unlock_area.h"

using namespace engine;
using namespace staff_test;

namespace {

struct JamCase {
    const char* scene;
    int helpers;          // hired before the roster starts (the factory's come with its hiring desk)
    const char* station;  // where every member of staff is put
    bool atOutput;        // at its output point, else its input point
};

const JamCase kJams[] = {
    {"Level_3010101", 8, "PickUpCounter", false},
    {"Level_3010101", 8, "DropOffCounter", true},
    {"Level_3010102", 3, "PackingStation2", true},
};

void PrintTo(const JamCase& c, std::ostream* os) { *os << c.scene << " " << c.station; }

class StaffUntangleTest : public StaffTest, public ::testing::WithParamInterface<JamCase> {};

// Customers served and boxes shipped on the level so far.
long long Made() {
    long long made = 0;
    for (CustomerProducer* s : FindObjectsOfType<CustomerProducer>()) made += s->ServedCount();
    for (TruckProducer* t : FindObjectsOfType<TruckProducer>()) made += t->BoxesSwallowed();
    return made;
}

}  // namespace

TEST_P(StaffUntangleTest, StaffPutAtOneStationUntangleAndTheChainRunsOn) {
    const JamCase& jam = GetParam();
    Resources::SetRoot(LAUNDRY_ASSETS_DIR);
    ASSERT_TRUE(SceneManager::LoadScene(jam.scene).isLoaded());
    if (jam.helpers > 0) TheRoster()->workerCount = jam.helpers;  // a scene value, before the roster starts
    const float dt = 1.0f / 30;
    Step(3, dt);
    // The whole level in play: zones come into sight one after another.
    for (int round = 0; round < 12 && !FindObjectsOfType<UnlockArea>().empty(); ++round) {
        for (UnlockArea* zone : FindObjectsOfType<UnlockArea>()) {
            zone->RestGoldForUnlock = 0;
            zone->Unlock();
        }
        Step(3, dt);
    }
    GameObject* stationObject = GameObject::Find(jam.station);
    ASSERT_NE(stationObject, nullptr);
    const Producer* station = stationObject->GetComponent<Producer>();
    ASSERT_NE(station, nullptr);
    const Vector3 point = jam.atOutput ? station->GetOutputAreaPosition() : station->GetInputAreaPosition();
    std::vector<StaffErrand*> staff;
    for (StaffErrand* s : FindObjectsOfType<StaffErrand>())
        if (s->Agent() && s->Agent()->isOnNavMesh()) staff.push_back(s);
    ASSERT_GE(staff.size(), 3u);
    for (size_t i = 0; i < staff.size(); ++i)  // a knot round the point, a hand's breadth apart
        staff[i]->Agent()->Warp(point + Vector3(0.05f * std::cos(i * 2.4f), 0, 0.05f * std::sin(i * 2.4f)));

    constexpr int kMinutes = 5;
    std::vector<long long> perMinute;
    int mostOnThePoint = 0;  // after the first minute
    for (int minute = 0; minute < kMinutes; ++minute) {
        const long long before = Made();
        for (int frame = 0; frame < static_cast<int>(60 / dt); ++frame) {
            Step(1, dt);
            if (minute == 0 || frame % 30 != 0) continue;
            int onThePoint = 0;
            for (StaffErrand* s : staff) {
                const Vector3 d = s->transform()->position() - point;
                onThePoint += std::sqrt(d.x * d.x + d.z * d.z) < 0.5f;
            }
            mostOnThePoint = std::max(mostOnThePoint, onThePoint);
        }
        perMinute.push_back(Made() - before);
    }
    for (int minute = 1; minute < kMinutes; ++minute)
        EXPECT_GT(perMinute[minute], 0) << "nothing made in minute " << minute + 1;
    EXPECT_LE(mostOnThePoint, 2) << "staff still crowd " << jam.station;
}

INSTANTIATE_TEST_SUITE_P(Jams, StaffUntangleTest, ::testing::ValuesIn(kJams),
                         [](const ::testing::TestParamInfo<JamCase>& info) {
                             return std::string(info.param.station) + (info.param.atOutput ? "Output" : "Input");
                         });

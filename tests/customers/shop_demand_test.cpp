// ShopDemand: the spawner's range, carry level and customer bound follow the
// parts of the shop in play, from the spawner's own starting values.
#include "customers/shop_demand.h"

#include "customers/customer_producer.h"
#include "customers_fixture.h"

using namespace engine;
using namespace customers_test;

namespace {

class ShopDemandTest : public CustomersTest {
protected:
    // Loads a shop with both parts inactive and a ShopDemand whose two steps each watch one part.
    // The starting values are an interval of 2 to 3 s and at most 4 customers.
    void LoadDemand() {
        SpawnerSpec s;
        s.minInterval = 2;
        s.maxInterval = 3;
        s.extraCarryLevels = R"(, {"minCarryCount": 3, "maxCarryCount": 4})";
        std::string spawner = Spawner(s);
        const std::string models = R"("customerModelList": ["#CustomerTpl"],)";
        // Splices the customer bound in after the model list. The text must match the fixture's
        // output exactly, since a failed find would make replace throw.
        spawner.replace(spawner.find(models), models.size(), models + R"( "maxCustomerCount": 4,)");
        LoadShop(DropOff({}) + "," + spawner + R"(,
            {"name": "PartA", "active": false}, {"name": "PartB", "active": false},
            {"name": "Demand", "components": [{"type": "ShopDemand", "spawner": "#Spawner", "steps": [
              {"inPlay": "PartA", "pace": 1.0, "carryLevels": 1, "customers": 2},
              {"inPlay": "PartB", "pace": 0.5, "carryLevels": 1}]}]})");
        // One frame with no part in play, before a test changes anything.
        Step(1, kStep);
    }
    // Walks the world's own object list, which also holds the inactive parts. It gives null for an
    // unknown name, and the callers below do not test for it.
    static GameObject* Part(const char* name) {
        for (GameObject* go : World::Current()->objects())
            if (go && go->name() == name) return go;
        return nullptr;
    }
};

// Which parts stay in play, then the spawner values expected for them.
struct DemandCase {
    bool a, b;
    float minInterval, maxInterval;
    int carryLevel, maxCustomers;
};

class ShopDemandCases : public ShopDemandTest, public ::testing::WithParamInterface<DemandCase> {};

}  // namespace

TEST_P(ShopDemandCases, TheSpawnerIsGivenTheValuesOfThePartsInPlay) {
    const DemandCase c = GetParam();
    LoadDemand();
    // Bought and then given back: the values go back with the part.
    Part("PartA")->SetActive(true);
    // Both parts are on for one frame first, so even the case with neither must undo a change and
    // cannot pass merely because nothing happened.
    Part("PartB")->SetActive(true);
    Step(1, kStep);
    Part("PartA")->SetActive(c.a);
    Part("PartB")->SetActive(c.b);
    Step(1, kStep);
    const CustomerProducer* s = TheSpawner();
    EXPECT_FLOAT_EQ(s->customerProdecerData.minProduceInterval, c.minInterval);
    EXPECT_FLOAT_EQ(s->customerProdecerData.maxProduceInterval, c.maxInterval);
    EXPECT_EQ(s->carryClothesData.nowLevel, c.carryLevel) << "at most the last carry level";
    EXPECT_EQ(s->maxCustomerCount, c.maxCustomers);
}

INSTANTIATE_TEST_SUITE_P(Parts, ShopDemandCases,
                         ::testing::Values(DemandCase{false, false, 2.0f, 3.0f, 0, 4},
                                           DemandCase{true, false, 1.0f, 1.5f, 1, 6},
                                           DemandCase{false, true, 2.0f / 1.5f, 2.0f, 1, 4},
                                           DemandCase{true, true, 2.0f / 2.5f, 3.0f / 2.5f, 1, 6}));

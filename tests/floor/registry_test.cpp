// The floor registry: manager lookup, path-finding settings, entry route,
// registration order, and the trigger relay.
#include "floor/nav_manager.h"
#include "flow/game_controller.h"
#include "floor/trigger_call_back.h"
#include "floor_fixture.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

using namespace engine;
using namespace floor_test;

namespace {

// A probe whose counters show whether its object was started and how many frames it ran. It is
// registered under its class name so that the scene text below can attach it.
class Counting : public Component {
    ENGINE_COMPONENT(Counting)
    int starts = 0, updates = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
};
ENGINE_REGISTER_COMPONENT(Counting);

class RegistryTest : public FloorTest {};

// Covers three cases: a tagged active object, a tagged inactive child under an untagged parent,
// and an untagged object that has to survive. The text has no leading comma, so callers add one
// after the registry objects.
const std::string kLocalOnly = R"({"name": "DebugCamera", "tag": "DeleteOnStartGame", "components": [{"type": "Counting"}]},
    {"name": "Holder", "children": [{"name": "LocalMoney", "tag": "DeleteOnStartGame", "active": false}]},
    {"name": "Keep", "components": [{"type": "Counting"}]})";

}  // namespace

// The checks run straight after the load without a step, so the slots and path-finding settings
// must be in place before the first frame. The values 0.25 and 77 differ from the component's own
// defaults, which shows that they come from the loaded scene.
TEST_F(RegistryTest, FillsManagerSlotsAndAppliesPathfindingSettings) {
    test_support::LogCapture logs;
    Load(RegistryObjects());
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->ProducerManager(), FindObjectOfType<ProducerManager>());
    EXPECT_EQ(gm->TemplateObjectManager(), FindObjectOfType<TemplateObjectManager>());
    EXPECT_EQ(gm->GoldManager(), nullptr) << "a manager the scene lacks leaves its slot empty";
    EXPECT_EQ(gm->Player(), nullptr);
    EXPECT_FLOAT_EQ(Navigation::avoidancePredictionTime(), 0.25f);
    EXPECT_EQ(Navigation::pathfindingIterationsPerFrame(), 77);
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

// Built without a game object, so what is read here are the plain field defaults, untouched by any
// scene.
TEST_F(RegistryTest, NavManagerDefaults) {
    NavManager nav;
    EXPECT_FLOAT_EQ(nav.avoidancePredictionTime, 0.01f);
    EXPECT_EQ(nav.pathfindingIterationsPerFrame, 500);
}

// No game-state controller exists here, which is what marks the level as opened directly. The
// tagged objects must then stay and keep running: two steps give two updates.
TEST_F(RegistryTest, LevelOpenedByItselfKeepsDeleteOnStartGameObjects) {
    test_support::LogCapture logs;
    Load(RegistryObjects() + "," + kLocalOnly);
    Step(2, kDt);
    EXPECT_FALSE(GameManager::Instance()->IsStartGameEntered);
    EXPECT_TRUE(logs.Contains("<color=green>不是从StartGame进的</color>", LogType::Log));
    ASSERT_NE(GameObject::Find("DebugCamera"), nullptr);
    EXPECT_EQ(GameObject::Find("DebugCamera")->GetComponent<Counting>()->updates, 2);
    // The child is inactive, so it is looked up through its parent's transform rather than by a
    // global search.
    EXPECT_NE(GameObject::Find("Holder")->transform()->Find("LocalMoney"), nullptr);
}

TEST_F(RegistryTest, LevelEnteredThroughStartUpRemovesDeleteOnStartGameObjects) {
    // Start-up leaves the game-state controller on the application object.
    GameObject* controller = GameObject::Create("_AppObject");
    controller->AddComponent<GameController>();
    DontDestroyOnLoad(controller);
    test_support::LogCapture logs;
    // The tagged objects come after the registry in the file, so they are not yet active when it looks.
    Load(RegistryObjects() + "," + kLocalOnly);
    EXPECT_TRUE(GameManager::Instance()->IsStartGameEntered);
    EXPECT_TRUE(logs.Contains("<color=green>是从StartGame进的</color>", LogType::Log));
    // The removal has two stages: right after the load the object can no longer be found by name,
    // and after one more frame no tagged object is left in the world.
    Ref<GameObject> debugCamera = GameObject::Find("DebugCamera");
    EXPECT_EQ(debugCamera.get(), nullptr) << "deactivated at once";
    Step(1, kDt);
    int destroyedTagged = 0;
    // The world's list can contain null entries, hence the test before the tag is compared.
    // Walking the list also reaches inactive objects, which a search by name would miss.
    for (GameObject* go : World::Current()->objects()) destroyedTagged += go && go->CompareTag("DeleteOnStartGame");
    EXPECT_EQ(destroyedTagged, 0) << "inactive ones go too";
    EXPECT_EQ(GameObject::Find("Keep")->GetComponent<Counting>()->starts, 1);
    // The probe on the removed camera must be gone along with its object, so the surviving one
    // belongs to the untagged object.
    for (Component* c : World::Current()->allComponents())
        if (auto* counting = dynamic_cast<Counting*>(c)) EXPECT_EQ(counting->gameObject()->name(), "Keep");
}

TEST_F(RegistryTest, ProducersBeforeTheRegistryInTheFileStillRegister) {
    // The machines' set-up runs before the first frame, after every object's
    // creation, so the registry's place in the file does not matter.
    Load(MachineObject("M1", Rows({{1, 3, 3}}), 0) + "," + MachineObject("M2", Rows({{1, 3, 3}}), 10) + "," +
         RegistryObjects());
    Step(1, kDt);
    auto& list = GameManager::Instance()->ProducerManager()->WashingMachinesList();
    ASSERT_EQ(list.size(), 2u);
    // Both machines were active from the start, so they are listed in file order.
    EXPECT_EQ(list[0].get(), Machine("M1"));
    EXPECT_EQ(list[1].get(), Machine("M2"));
}

TEST_F(RegistryTest, ALaterEnabledProducerRegistersWhenItBecomesActive) {
    Load(RegistryObjects() + "," + MachineObject("Early", Rows({{1, 3, 3}}), 0) + "," +
         MachineObject("Late", Rows({{1, 3, 3}}), 10, false) + "," + MachineObject("Later", Rows({{1, 3, 3}}), 20, false));
    Step(1, kDt);
    // The reference is kept across the activations below, so it must refer to the manager's live
    // list and not a copy.
    auto& list = GameManager::Instance()->ProducerManager()->WashingMachinesList();
    // The inactive machines must be absent at first, otherwise the order checked at the end would
    // prove nothing.
    ASSERT_EQ(list.size(), 1u);
    GameObject* later = nullptr;
    GameObject* late = nullptr;
    // Both machines are still inactive, so they are picked from the world's object list by name.
    for (GameObject* go : World::Current()->objects()) {
        if (go && go->name() == "Later") later = go;
        if (go && go->name() == "Late") late = go;
    }
    // Activated in the reverse of file order with a frame between them, so the final order can
    // only come from the moment of activation.
    later->SetActive(true);
    Step(1, kDt);
    late->SetActive(true);
    Step(1, kDt);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1]->gameObject()->name(), "Later") << "activation order, not file order";
    EXPECT_EQ(list[2]->gameObject()->name(), "Late");
}

TEST_F(RegistryTest, TriggerRelayCallsItsSlotsAndIgnoresContactsWithEmptySlots) {
    GameObject* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    // The zone reaches 1 unit to each side of its centre, so a mover at x = 10 is well clear and
    // each jump between 10 and 0 is a complete exit or entry.
    box->setSize({2, 2, 2});
    box->setIsTrigger(true);
    auto* relay = zone->AddComponent<TriggerCallBack>();
    GameObject* mover = GameObject::Create("Mover");
    mover->transform()->setPosition({10, 0, 0});
    mover->AddComponent<BoxCollider>();
    mover->AddComponent<Rigidbody>()->setIsKinematic(true);
    Step(1, kDt);
    EXPECT_EQ(relay->Collider(), box);

    // Empty slots: in and out again without anything happening.
    mover->transform()->setPosition({0, 0, 0});
    Step(1, kDt);
    mover->transform()->setPosition({10, 0, 0});
    Step(1, kDt);

    std::vector<std::string> seen;
    relay->m_onTriggerEnter = [&](Collider& c) { seen.push_back("enter " + c.name()); };
    mover->transform()->setPosition({0, 0, 0});
    Step(1, kDt);
    // The exit slot is filled and the enter slot replaced while the mover is inside. The relay
    // must use whatever a slot holds at the moment of contact, so the replacement is heard at the
    // next entry and not before.
    relay->m_onTriggerExit = [&](Collider& c) { seen.push_back("exit " + c.name()); };
    relay->m_onTriggerEnter = [&](Collider& c) { seen.push_back("second enter " + c.name()); };
    mover->transform()->setPosition({10, 0, 0});
    Step(1, kDt);
    mover->transform()->setPosition({0, 0, 0});
    Step(1, kDt);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter Mover", "exit Mover", "second enter Mover"}));
}

/*
 * Fills the floor registry and settles how the level was entered, all inside Awake. The slot list
 * from the header is expanded here into the accessors and the scene lookup, so both follow the
 * same entries. Each lookup walks the current World's components and takes the first live match.
 * CheckStartGame then asks StartGameDetector and, on a yes, removes the tagged objects. Other
 * components reach the result through the static Instance().
 */
#include "floor/game_manager.h"

#include <exception>
#include <type_traits>
#include <vector>

#include "customers/counter_manager.h"
#include "customers/customer_producer.h"
#include "floor/gold_manager.h"
#include "flow/game_controller.h"
#include "floor/nav_manager.h"
#include "floor/player.h"
#include "floor/producer_manager.h"
#include "floor/template_object_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/nav/navigation_system.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "staff/worker_manager.h"

// Before every other floor component, so the registry is set up first.
ENGINE_REGISTER_COMPONENT(GameManager, -1000);

namespace {

engine::Ref<GameManager> s_instance;

// Active, or about to become active: while a scene is being brought in, the
// roots after the registry's are not active yet but will be.
bool IsActiveOrActivating(const engine::GameObject* go) {
    // The common case. The walk below matters only when the object is not active yet: it looks at
    // the object and each ancestor, and one that is switched off itself makes the answer false.
    if (go->activeInHierarchy()) return true;
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

// Returns the first match in the World's component order, so with two active candidates the
// earlier one wins. The dynamic_cast also accepts classes derived from T. Null means no match.
template <class T> T* FindSceneObject() {
    for (engine::Component* c : engine::World::Current()->allComponents()) {
        // An object already queued for destruction is still listed, and a slot filled with it
        // would soon be left empty.
        if (!c || c->gameObject()->destroyQueued()) continue;
        auto* t = dynamic_cast<T*>(c);
        if (t && IsActiveOrActivating(c->gameObject())) return t;
    }
    return nullptr;
}

}  // namespace

// A replaceable hook: CheckStartGame calls whatever is stored here, and treats a null pointer as
// "not entered through start-up".
bool (*GameManager::StartGameDetector)() = &GameManager::GameControllerExists;

GameManager* GameManager::Instance() { return s_instance.get(); }

#define GAME_MANAGER_ACCESSOR_DEF(Type, field, access) \
    ::Type* GameManager::Type() const { return field.get(); }
// Each accessor has the same name as its type, which is why the macro writes ::Type for the return
// type. It hands back the slot as it is, so callers must expect null.
GAME_MANAGER_SLOTS(GAME_MANAGER_ACCESSOR_DEF)
#undef GAME_MANAGER_ACCESSOR_DEF

void GameManager::Awake() {
    s_instance = this;
    // Must run before InitNav, which reads the navManager slot filled here.
    InitManagers();
    InitNav();
    CheckStartGame();
}

void GameManager::InitManagers() {
    // T is deduced from the slot's own Ref type, so one body serves every entry of the slot list.
    auto fill = [](auto& slot) {
        using T = typename std::remove_reference_t<decltype(slot)>::element_type;
        // The try block is per slot: a lookup that throws is logged, and the following slots are
        // still filled.
        try {
            slot = FindSceneObject<T>();
        } catch (const std::exception& e) {
            engine::LogError("GM初始化错误");
            engine::LogError(e.what());
        } catch (...) {
            engine::LogError("GM初始化错误");
            engine::LogError("unknown exception");
        }
    };
#define GAME_MANAGER_FILL(Type, field, access) fill(field);
    GAME_MANAGER_SLOTS(GAME_MANAGER_FILL)
#undef GAME_MANAGER_FILL
}

void GameManager::InitNav() {
    ::NavManager* nav = navManager.get();
    // Without a NavManager the engine keeps the navigation settings it already has.
    if (!nav) return;
    engine::Navigation::SetAvoidancePredictionTime(nav->avoidancePredictionTime);
    engine::Navigation::SetPathfindingIterationsPerFrame(nav->pathfindingIterationsPerFrame);
}

bool GameManager::GameControllerExists() {
    // Asked directly: GameController::Instance() would create one.
    return engine::FindObjectOfType<GameController>(true) != nullptr;
}

void GameManager::CheckStartGame() {
    if (!StartGameDetector || !StartGameDetector()) {
        IsStartGameEntered = false;
        engine::LogInfo("<color=green>不是从StartGame进的</color>");
        return;
    }
    IsStartGameEntered = true;
    engine::LogInfo("<color=green>是从StartGame进的</color>");
    // Gathered first and destroyed in a second loop, so the World's object list is not being
    // walked while objects are deactivated and destroyed.
    std::vector<engine::GameObject*> doomed;
    for (engine::GameObject* go : engine::World::Current()->objects())
        if (go && !go->destroyQueued() && go->CompareTag("DeleteOnStartGame")) doomed.push_back(go);
    for (engine::GameObject* go : doomed) {
        // Destroy takes effect at the end of the frame: deactivate first so the
        // object neither starts nor runs a frame in the meantime.
        go->SetActive(false);
        engine::Destroy(go);
    }
}

// The slots and IsStartGameEntered are not listed here because Awake works them out.
void GameManager::Reflect(engine::Reflector& r) { r.Field("checkBox", checkBox); }

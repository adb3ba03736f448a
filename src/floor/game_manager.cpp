/*
 * Fills the floor registry from the current World's components and answers lookups from it. Awake
 * publishes the instance first, then fills the slots, then hands on the navigation settings, which
 * need the NavManager slot already filled, and settles the entry route last. The floor's own types
 * are looked up directly, the rooms' types through function pointers registered beforehand in a
 * static table; both end in the same walk over the World's components.
 */
#include "floor/game_manager.h"

#include <exception>
#include <type_traits>
#include <vector>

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

// Before every other floor component, so the registry is set up first.
ENGINE_REGISTER_COMPONENT(GameManager, -1000);

namespace {

engine::Ref<GameManager> s_instance;

// Active, or about to become active: while a scene is being brought in, the
// roots after the registry's are not active yet but will be.
bool IsActiveOrActivating(const engine::GameObject* go) {
    if (go->activeInHierarchy()) return true;
    // The object and each of its ancestors must be switched on themselves: one switched-off parent
    // anywhere up the chain rules the object out.
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

template <class T> T* FindSceneObject() {
    // The walk returns a plain Component, so the cast is repeated to get the T; a null result
    // stays null and leaves the slot empty.
    return dynamic_cast<T*>(
        GameManager::FindSceneComponent([](engine::Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
}

GameManager::RoomSlotFinder& RoomSlotFinderOf(GameManager::RoomSlot slot) {
    // A function-local static is built on first use, so registrations running during the static
    // initialisation of other sources find the table ready, whatever their order. A null entry
    // means that no lookup is registered.
    static GameManager::RoomSlotFinder finders[static_cast<int>(GameManager::RoomSlot::kCount)] = {};
    return finders[static_cast<int>(slot)];
}

// Runs one lookup; an exception is logged and leaves the slot empty.
template <class Fn> void Fill(Fn&& lookup) {
    // Each lookup has a try of its own, so one that throws does not stop the slots after it from
    // being filled.
    try {
        lookup();
    } catch (const std::exception& e) {
        engine::LogError("GM初始化错误");
        engine::LogError(e.what());
    } catch (...) {
        engine::LogError("GM初始化错误");
        engine::LogError("unknown exception");
    }
}

}  // namespace

engine::Component* GameManager::FindSceneComponent(bool (*is)(engine::Component*)) {
    for (engine::Component* c : engine::World::Current()->allComponents()) {
        // Objects queued for destruction can still be in the list and must not be registered. The
        // first match in the World's order wins.
        if (!c || c->gameObject()->destroyQueued()) continue;
        if (is(c) && IsActiveOrActivating(c->gameObject())) return c;
    }
    return nullptr;
}

bool GameManager::RegisterRoomSlot(RoomSlot slot, RoomSlotFinder find) {
    RoomSlotFinderOf(slot) = find;
    return true;
}

bool (*GameManager::StartGameDetector)() = &GameManager::GameControllerExists;

GameManager* GameManager::Instance() { return s_instance.get(); }

// The leading :: is needed because inside GameManager the bare name means the accessor, not the
// class.
#define GAME_MANAGER_ACCESSOR_DEF(Type, field, access) \
    ::Type* GameManager::Type() const { return field.get(); }
GAME_MANAGER_SLOTS(GAME_MANAGER_ACCESSOR_DEF)
#undef GAME_MANAGER_ACCESSOR_DEF

#define GAME_MANAGER_ROOM_ACCESSOR_DEF(Type)                                         \
    ::Type* GameManager::Type() const {                                              \
        const RoomSlotValue& v = roomSlots_[static_cast<int>(RoomSlot::Type)];       \
        return v.component ? static_cast<::Type*>(v.typed) : nullptr;               \
    }
GAME_MANAGER_ROOM_SLOTS(GAME_MANAGER_ROOM_ACCESSOR_DEF)
#undef GAME_MANAGER_ROOM_ACCESSOR_DEF

void GameManager::Awake() {
    s_instance = this;
    InitManagers();
    InitNav();
    CheckStartGame();
}

void GameManager::InitManagers() {
#define GAME_MANAGER_FILL(Type, field, access) Fill([this] { field = FindSceneObject<::Type>(); });
    GAME_MANAGER_SLOTS(GAME_MANAGER_FILL)
#undef GAME_MANAGER_FILL
    for (int i = 0; i < static_cast<int>(RoomSlot::kCount); ++i) {
        // Cleared first, so a slot without a registered lookup, or whose lookup throws, ends up
        // empty instead of keeping an earlier result.
        roomSlots_[i] = {};
        if (RoomSlotFinder find = RoomSlotFinderOf(static_cast<RoomSlot>(i))) Fill([&] { roomSlots_[i] = find(); });
    }
}

void GameManager::InitNav() {
    ::NavManager* nav = navManager.get();
    if (!nav) return;
    engine::Navigation::SetAvoidancePredictionTime(nav->avoidancePredictionTime);
    engine::Navigation::SetPathfindingIterationsPerFrame(nav->pathfindingIterationsPerFrame);
}

bool GameManager::GameControllerExists() {
    // Asked directly: GameController::Instance() would create one.
    return engine::FindObjectOfType<GameController>(true) != nullptr;
}

void GameManager::CheckStartGame() {
    // A null detector counts as a level opened by itself.
    if (!StartGameDetector || !StartGameDetector()) {
        IsStartGameEntered = false;
        engine::LogInfo("<color=green>不是从StartGame进的</color>");
        return;
    }
    IsStartGameEntered = true;
    engine::LogInfo("<color=green>是从StartGame进的</color>");
    // Gathered first and destroyed afterwards, so the World's list is not being walked while
    // SetActive and Destroy run.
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

void GameManager::Reflect(engine::Reflector& r) { r.Field("checkBox", checkBox); }

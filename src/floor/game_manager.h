// GameManager: the floor registry of a level scene, the one place through
// which floor components find each other.
//
// Its set-up runs when the component is created (Awake), so producers can
// register in their own set-up before the first frame:
//   1. Instance() = this;
//   2. InitManagers: every manager slot gets the scene's one active object of
//      its type (empty when there is none);
//   3. InitNav: the NavManager's two settings go to the engine's navigation;
//   4. CheckStartGame: a level entered through start-up (a GameController
//      exists) sets IsStartGameEntered and destroys every object tagged
//      "DeleteOnStartGame"; a level opened by itself keeps them.
//
// Manager slots: one line of GAME_MANAGER_SLOTS each (type, field, whether
// the slot has a public accessor named after the type), in declaration
// order; the lookup, the field and the accessor all come from that line.
// The floor's own types are found here. The slots of rooms above the floor
// (GAME_MANAGER_ROOM_SLOTS) are only named here: the room that owns the type
// registers its lookup (RegisterRoomSlot, with FindRoomSlot<T>) from its own
// source, so the floor includes none of them. An unregistered slot stays empty.
#pragma once
#include "floor/check_box.h"
#include "platform/component.h"
#include "platform/object.h"

class ProducerManager;
class GoldManager;
class Player;
class NavManager;
class WorkerManager;
class TemplateObjectManager;
class CounterManager;
class CustomerProducer;

#define GAME_MANAGER_SLOTS(X)                               \
    X(ProducerManager, producerManager, public)             \
    X(GoldManager, goldManager, public)                     \
    X(Player, player, public)                               \
    X(NavManager, navManager, private)                      \
    X(TemplateObjectManager, templateObjectManager, public)

#define GAME_MANAGER_ROOM_SLOTS(X) \
    X(WorkerManager)               \
    X(CounterManager)              \
    X(CustomerProducer)

class GameManager : public engine::Component {
    ENGINE_COMPONENT(GameManager)

    CheckBox checkBox;
    // Settled once at creation: the level was entered through the start-up scene.
    bool IsStartGameEntered = false;

    // The registry of the current level scene (null when there is none).
    static GameManager* Instance();

#define GAME_MANAGER_ACCESSOR(Type, field, access) \
    access:                                        \
    ::Type* Type() const;                          \
    public:
    GAME_MANAGER_SLOTS(GAME_MANAGER_ACCESSOR)
#undef GAME_MANAGER_ACCESSOR

#define GAME_MANAGER_ROOM_ACCESSOR(Type) ::Type* Type() const;
    GAME_MANAGER_ROOM_SLOTS(GAME_MANAGER_ROOM_ACCESSOR)
#undef GAME_MANAGER_ROOM_ACCESSOR

    // A room slot's content: the component found, and the same as the slot's type.
    struct RoomSlotValue {
        engine::Ref<engine::Component> component;
        void* typed = nullptr;
    };
    enum class RoomSlot {
#define GAME_MANAGER_ROOM_ENUM(Type) Type,
        GAME_MANAGER_ROOM_SLOTS(GAME_MANAGER_ROOM_ENUM)
#undef GAME_MANAGER_ROOM_ENUM
            kCount
    };
    using RoomSlotFinder = RoomSlotValue (*)();
    // Called once per slot by the owning room (at static initialisation); returns true.
    static bool RegisterRoomSlot(RoomSlot slot, RoomSlotFinder find);
    template <class T> static RoomSlotValue FindRoomSlot() {
        engine::Component* c = FindSceneComponent([](engine::Component* c) { return dynamic_cast<T*>(c) != nullptr; });
        return {engine::Ref<engine::Component>(c), c ? static_cast<void*>(dynamic_cast<T*>(c)) : nullptr};
    }
    // The scene's first component that `is` accepts, on an object that is active or about to be.
    static engine::Component* FindSceneComponent(bool (*is)(engine::Component*));

    void Awake() override;
    void Reflect(engine::Reflector& r) override;

    void InitManagers();
    void InitNav();
    void CheckStartGame();

    // How the entry route is detected. Default: a GameController exists
    // (active or not). Tests may replace it.
    static bool (*StartGameDetector)();
    static bool GameControllerExists();

private:
#define GAME_MANAGER_FIELD(Type, field, access) engine::Ref<::Type> field;
    GAME_MANAGER_SLOTS(GAME_MANAGER_FIELD)
#undef GAME_MANAGER_FIELD
    RoomSlotValue roomSlots_[static_cast<int>(RoomSlot::kCount)];
};

// In the owning room's source, beside its component registration: the
// registry's slot of that name is filled with the scene's one active Type.
#define GAME_MANAGER_ROOM_SLOT(Type)                              \
    [[maybe_unused]] static const bool kGameManagerRoomSlot##Type = \
        GameManager::RegisterRoomSlot(GameManager::RoomSlot::Type, &GameManager::FindRoomSlot<::Type>)

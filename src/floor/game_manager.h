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
// A new slot's type must be included by game_manager.cpp.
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
    X(WorkerManager, workerManager, public)                 \
    X(TemplateObjectManager, templateObjectManager, public) \
    X(CounterManager, counterManager, public)               \
    X(CustomerProducer, customerProducer, public)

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
};

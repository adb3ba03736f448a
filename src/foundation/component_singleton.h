// Base of the scene managers that live for the whole run (EventManager,
// GameController, CommonTimeMgr, ...):
//
//   class CommonTimeMgr : public ComponentSingleton<CommonTimeMgr> {
//       ENGINE_COMPONENT(CommonTimeMgr)
//       ...
//   };
//   CommonTimeMgr* mgr = CommonTimeMgr::Instance();   // may be null at shutdown
//
// Instance(): the live instance; else, unless shutting down, the first active
// T in the loaded scenes, else a new object named after T holding a new T.
// Either way its object is kept across scene changes.
//
// Shutting down: once any T component is destroyed (even one that was never
// the instance, e.g. unloaded with its scene) or the application quits,
// Instance() yields nullptr for the rest of the run and creates nothing.
// Callers during shutdown must accept null.
//
// The state is per World (see singleton_world_state.h). Derived classes that
// override OnApplicationQuit call ComponentSingleton<T>::OnApplicationQuit().
// Main thread only.
#pragma once
#include "foundation/singleton_world_state.h"
#include "platform/application.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

template <class T>
class ComponentSingleton : public engine::Component {
public:
    static T* Instance() {
        if (!engine::World::Current()) {
            engine::LogError(std::string(T::StaticTypeName()) + "::Instance() needs a World: is the engine running?");
            return nullptr;
        }
        SingletonWorldState::Entry& e = SingletonWorldState::Of(Slot());
        if (engine::Component* live = e.instance.get()) return static_cast<T*>(live);
        if (engine::Application::isQuitting()) e.shuttingDown = true;
        if (e.shuttingDown) return nullptr;
        T* found = engine::FindObjectOfType<T>();
        if (!found) {
            engine::GameObject* go = engine::GameObject::Create(T::StaticTypeName());
            found = go->AddComponent<T>();
        }
        e.instance = found;
        engine::DontDestroyOnLoad(found->gameObject());
        return found;
    }
    // Makes the singleton exist at once; the same as Instance().
    static T* CreateInstance() { return Instance(); }
    // Whether Instance() has stopped finding and creating.
    static bool IsShuttingDown() {
        SingletonWorldState::Entry* e = SingletonWorldState::Peek(Slot());
        return e && e->shuttingDown;
    }

    void OnApplicationQuit() override {
        SingletonWorldState::Entry& e = SingletonWorldState::Of(Slot());
        e.instance = nullptr;
        e.shuttingDown = true;
    }

protected:
    // Makes sure the World keeps state for T, so that this component's
    // destruction is noted even if nobody ever asked for the instance.
    ComponentSingleton() {
        if (engine::World::Current()) SingletonWorldState::Of(Slot());
    }
    ~ComponentSingleton() override {
        if (SingletonWorldState::Entry* e = SingletonWorldState::Peek(Slot())) e->shuttingDown = true;
    }

private:
    static size_t Slot() {
        static const size_t slot = SingletonWorldState::NewSlot();
        return slot;
    }
};

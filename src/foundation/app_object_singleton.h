// Base of components that belong under the persistent application object
// "_AppObject".
//
// Instance(): the live instance; else the first active T in the loaded
// scenes; else a new object named after T, parented under "_AppObject",
// holding a new T. If no "_AppObject" exists, an error line says so and the
// new object stays at the scene root.
//
// Awake (extend it, calling AppObjectSingleton<T>::Awake()): a second T whose
// first is still alive destroys its own object; otherwise it becomes the
// instance. The state is per World (see singleton_world_state.h).
#pragma once
#include "foundation/singleton_world_state.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/world.h"

template <class T>
class AppObjectSingleton : public engine::Component {
public:
    static constexpr const char* kAppObjectName = "_AppObject";

    static T* Instance() {
        if (!engine::World::Current()) {
            engine::LogError(std::string(T::StaticTypeName()) + "::Instance() needs a World: is the engine running?");
            return nullptr;
        }
        SingletonWorldState::Entry& e = SingletonWorldState::Of(Slot());
        if (engine::Component* live = e.instance.get()) return static_cast<T*>(live);
        T* found = engine::FindObjectOfType<T>();
        if (!found) {
            engine::GameObject* go = engine::GameObject::Create(T::StaticTypeName());
            if (engine::GameObject* app = engine::GameObject::Find(kAppObjectName))
                go->transform()->SetParent(app->transform(), false);
            else
                engine::LogError(std::string("No object named \"_AppObject\" to hold ") + T::StaticTypeName() +
                                 ": did the start-up scene load? It stays at the scene root.");
            found = go->AddComponent<T>();
        }
        e.instance = found;
        return found;
    }

    void Awake() override {
        SingletonWorldState::Entry& e = SingletonWorldState::Of(Slot());
        engine::Component* live = e.instance.get();
        if (live && live != this) {
            engine::Destroy(gameObject());
            return;
        }
        e.instance = this;
    }

protected:
    AppObjectSingleton() = default;

private:
    static size_t Slot() {
        static const size_t slot = SingletonWorldState::NewSlot();
        return slot;
    }
};

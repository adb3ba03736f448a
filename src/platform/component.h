// Component: behaviour attached to a GameObject, called by the World.
//
// Life cycle (see world.h for the frame order):
//  - Awake then OnEnable, per component in order, when its object is or
//    becomes active in the hierarchy for the first time (objects created
//    inactive get nothing until first activated);
//  - Start once, in the start phase of the first frame after it was enabled;
//  - Update / LateUpdate every frame while enabled and active;
//  - OnDisable on deactivation (and routines of the object's components stop);
//  - OnDisable + OnDestroy when destroyed. Destroy() is deferred to the end of
//    the frame; OnDestroy runs children first; references go null then.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Reflector;
class World;

class Component : public Object {
public:
    Component();
    ~Component() override;

    // Registered type name (see ENGINE_COMPONENT).
    virtual const char* TypeName() const = 0;
    // Which of Update (1) and LateUpdate (2) the type overrides, so the
    // frame only visits components that do something there.
    virtual unsigned FrameCallbacks() const { return 3; }
    // Lists the settings by their field names: drives scene files, copies and the inspector.
    virtual void Reflect(Reflector&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;
    int executionOrder() const { return executionOrder_; }
    unsigned long long sequence() const { return sequence_; }  // creation order
    // A small number for this object's own class, the same for every object of it.
    int typeSlot() const { return typeSlot_ >= 0 ? typeSlot_ : AssignTypeSlot(); }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Routines owned by this component: stopped when its object is
    // deactivated or it is destroyed. Starting one on an inactive object is
    // refused with an error line.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    // One-shot call after `delay` game seconds, dropped if this component dies first.
    void Invoke(std::function<void()> fn, float delay);
    void CancelInvoke();

private:
    int AssignTypeSlot() const;

    friend class GameObject;
    friend class World;
    friend class Instantiator;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;   // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    int executionOrder_ = 0;
    unsigned long long sequence_ = 0;  // creation order, ties in execution order
    long updateIndex_ = -1;             // slot in the World's update list
    long lateIndex_ = -1;               // slot in the World's late-update list
    long worldIndex_ = -1;              // slot in the World's component list
    mutable int typeSlot_ = -1;         // set on first ask (the class is whole by then)
    std::vector<std::shared_ptr<RoutineTask>> routines_;
};

namespace detail {
// A checked down-cast that asks the runtime once per pair of classes: lookups
// by type walk every component of an object, and most of them miss. The
// answers sit in a small table per target class (0 not asked, 1 is a T,
// 2 is not); the rare class past its end asks every time.
template <class T> struct CastAnswers {
    static constexpr size_t kSize = 256;
    static thread_local unsigned char known[kSize];  // zero-initialised: no guard on access
};
template <class T> thread_local unsigned char CastAnswers<T>::known[CastAnswers<T>::kSize];

template <class T> [[gnu::noinline]] T* CastComponentSlow(Component* c, size_t slot) {
    T* t = dynamic_cast<T*>(c);
    if (slot < CastAnswers<T>::kSize) CastAnswers<T>::known[slot] = t ? 1 : 2;
    return t;
}

template <class T> inline T* CastComponent(Component* c) {
    const auto slot = static_cast<size_t>(c->typeSlot());
    const unsigned char k = slot < CastAnswers<T>::kSize ? CastAnswers<T>::known[slot] : 0;
    if (k == 2) return nullptr;
    if (k == 1) {
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
        else return dynamic_cast<T*>(c);
    }
    return CastComponentSlow<T>(c, slot);
}
}  // namespace detail

// Put in the public part of every concrete component class.
namespace detail {
template <class T> constexpr unsigned FrameCallbacksOf() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= 1u;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= 2u;
    return m;
}
}  // namespace detail

#define ENGINE_COMPONENT(Type)                                                                        \
public:                                                                                               \
    static constexpr const char* StaticTypeName() { return #Type; }                                  \
    const char* TypeName() const override { return #Type; }                                          \
    unsigned FrameCallbacks() const override { return ::engine::detail::FrameCallbacksOf<Type>(); }

}  // namespace engine

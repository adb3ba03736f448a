// World: every object, scene and system of one running game, and the frame.
//
// One frame per Step(dt), in this order:
//   1. time advances (deltaTime = min(dt, 1/3) x timeScale); systems' Input phase
//   2. scene loads that completed activation are brought in (Awake/OnEnable)
//   3. start phase: pending Starts (those queued before the phase began)
//   4. systems' Physics phase (bodies move, trigger/collision events)
//   5. Update of every started, enabled, active component
//   6. routines waiting for a frame, for time or for a condition, and due Invokes, resume
//   7. systems' Tweens phase (completion actions run here)
//   8. LateUpdate
//   9. systems' Draw phase (nothing in headless runs)
//  10. routines waiting for the end of the frame resume
//  11. pending destroys run (OnDisable, OnDestroy children first, then freed)
// Within a phase, components run by execution order (lower first), then creation order.
//
// Exactly one World is current (the most recently constructed live one);
// the static facades (Time, Application, Random, SceneManager, finds) use it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace engine {

class SceneManager;

enum class FramePhase { Input, Physics, Tweens, Draw };

// A facility plugged into the frame (physics, tweens, navigation, input, drawing).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnPhase(FramePhase phase, World& world) {}
    virtual void OnSceneLoaded(World& world, Scene scene) {}
    virtual void OnSceneUnloading(World& world, Scene scene) {}
};

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    long long frameCount = 0;
    float maximumDeltaTime = 1.0f / 3.0f;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    // Makes this world the current one (tests that keep several).
    void MakeCurrent();

    // One frame of `dt` real seconds.
    void Step(float dt);

    TimeState& time() { return time_; }
    SceneManager& scenes() { return *scenes_; }
    std::mt19937& rng() { return rng_; }
    // In headless runs real time is the sum of the steps, so runs repeat exactly.
    void SetHeadless(bool headless) { headless_ = headless; }
    bool headless() const { return headless_; }

    // A system of type S, created on first use; systems run in creation order.
    template <class S> S& GetSystem() {
        if (S* s = FindSystem<S>()) return *s;
        auto sys = std::make_unique<S>();
        S& ref = *sys;
        AddSystem(SystemId<S>(), std::move(sys));
        return ref;
    }
    // Looked up many times a frame: by a small number per system class, not by hashing its type.
    template <class S> S* FindSystem() {
        const size_t id = SystemId<S>();
        return id < systemById_.size() ? static_cast<S*>(systemById_[id]) : nullptr;
    }
    const std::vector<std::unique_ptr<WorldSystem>>& systems() const { return systems_; }

    // Objects and components in creation order (nullptr holes until the end of the frame).
    const std::vector<GameObject*>& objects() const { return objects_; }
    const std::vector<Component*>& allComponents() const { return components_; }

    // Destroy at the end of the frame, or at once.
    void Destroy(Object* obj);
    void DestroyImmediate(Object* obj);

    // Routines not owned by a component.
    RoutineHandle StartRoutine(Routine routine, Component* owner = nullptr);
    void StopRoutine(const RoutineHandle& handle);
    size_t runningRoutineCount() const;

    // Real time since start-up read from `clock` (seconds) instead of summed
    // from the frame times, so that time in which no frame runs (a minimised
    // window) still counts; refreshed at every frame and application event.
    // The windowed host sets a steady clock; headless runs keep the sum.
    void SetRealtimeClock(std::function<double()> clock);

    // Application events, delivered to every component of an active object.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }


    // Every live component that is a T, in creation order, to `visit(T*, Component*)`
    // until it returns false (the finds by type).
    template <class T, class F> void VisitOfType(F visit) const;

    // Engine internals (used by GameObject, Component, SceneManager).
    void RegisterObject(GameObject* go);
    void RegisterComponent(Component* c);
    void QueueStart(Component* c);
    void RemoveFromUpdates(Component* c);
    void AddInvoke(Component* owner, std::function<void()> fn, float delay);
    void CancelInvokes(Component* owner);
    void StopRoutinesOf(Component* c);
    void NotifySceneLoaded(Scene s);
    void NotifySceneUnloading(Scene s);
    unsigned long long NextSequence() { return ++sequence_; }
    unsigned long long CurrentPhaseSerial() const { return phaseSerial_; }
    bool inFrame() const { return inFrame_; }
    // While suspended (scene building, copying), objects get no Awake/OnEnable yet.
    bool activationSuspended() const { return activationSuspended_ > 0; }
    void SuspendActivation() { ++activationSuspended_; }
    void ResumeActivation() { --activationSuspended_; }

private:
    friend class Routine;
    static size_t NextSystemId();
    template <class S> static size_t SystemId() {
        static const size_t id = NextSystemId();
        return id;
    }
    void AddSystem(size_t id, std::unique_ptr<WorldSystem> s);
    void RunPhase(FramePhase p);
    void RunStarts();
    void MergeUpdateList();
    void ResumeRoutines(bool endOfFrame);
    void ResumeTask(const std::shared_ptr<RoutineTask>& t);
    void RunInvokes();
    void RunDestroys();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Compact();

    TimeState time_;
    std::function<double()> realtimeClock_;
    void RefreshRealtime();
    std::unique_ptr<SceneManager> scenes_;
    std::mt19937 rng_{12345u};
    bool headless_ = false;
    bool inFrame_ = false;
    int activationSuspended_ = 0;
    bool quitRequested_ = false;
    unsigned long long sequence_ = 0;
    unsigned long long phaseSerial_ = 0;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemById_;  // by SystemId; null where this world has none

    static constexpr size_t kNoHole = static_cast<size_t>(-1);
    std::vector<std::unique_ptr<GameObject>> owned_;  // parallel to objects_
    std::vector<GameObject*> objects_;
    std::vector<Component*> components_;
    // The same by class (type slot), each in creation order: finds by type
    // visit only the classes that match, not every component.
    std::vector<std::vector<Component*>> bySlot_;
    void RemoveFromSlot(Component* c);
    // The first hole in each list (kNoHole: none): holes are mostly recent
    // objects near the end, so compacting starts there.
    size_t firstObjectHole_ = kNoHole;
    size_t firstComponentHole_ = kNoHole;

    std::vector<Handle> pendingStarts_;
    std::vector<Component*> updateList_;  // sorted by (order, sequence); only types with Update
    std::vector<Component*> lateList_;    // the same for LateUpdate
    std::vector<Handle> newlyStarted_;
    size_t firstUpdateHole_ = kNoHole;  // see Refresh in world.cpp
    size_t firstLateHole_ = kNoHole;

    std::vector<std::shared_ptr<RoutineTask>> tasks_;

    struct InvokeEntry {
        Handle owner;
        double due;
        std::function<void()> fn;
    };
    std::vector<InvokeEntry> invokes_;

    std::vector<Handle> pendingDestroys_;
    World* previous_ = nullptr;
};

// ---- static facades over the current World ----

namespace Time {
inline float deltaTime() { return World::Current()->time().deltaTime; }
inline float unscaledDeltaTime() { return World::Current()->time().unscaledDeltaTime; }
inline float time() { return static_cast<float>(World::Current()->time().time); }
inline float unscaledTime() { return static_cast<float>(World::Current()->time().unscaledTime); }
inline float realtimeSinceStartup() { return static_cast<float>(World::Current()->time().realtimeSinceStartup); }
inline float timeScale() { return World::Current()->time().timeScale; }
inline void setTimeScale(float s) { World::Current()->time().timeScale = s < 0 ? 0 : s; }
inline long long frameCount() { return World::Current()->time().frameCount; }
}  // namespace Time

namespace Random {
void InitState(unsigned seed);
// Uniform in [0, n); n == 0 means the whole 32-bit range. Same on every platform.
uint32_t Below(uint32_t n);
// Both ends included (returns lo when hi <= lo).
int RangeInclusive(int lo, int hi);
// Both ends included.
float Range(float min, float max);
// Upper end excluded (returns min when max <= min).
int Range(int min, int max);
// In [0, 1].
float value();
Vector2 insideUnitCircle();
Vector3 insideUnitSphere();
}  // namespace Random

// Destroy at the end of the frame (a GameObject with its subtree, or one component).
void Destroy(Object* obj);
void Destroy(Object* obj, float delay);
void DestroyImmediate(Object* obj);
// Keeps a root object alive across scene changes (it belongs to no scene).
void DontDestroyOnLoad(GameObject* go);

// Deep copy of `original` and its subtree (see instantiate.cpp).
GameObject* Instantiate(GameObject* original);
GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T> T* Instantiate(T* original, const Vector3& position, const Quaternion& rotation,
                                  Transform* parent = nullptr) {
    GameObject* go = Instantiate(original->gameObject(), position, rotation, parent);
    return go ? go->GetComponent<T>() : nullptr;
}

template <class T> T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    World::Current()->VisitOfType<T>([&](T* t, Component* c) {
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) return true;
        if (c->gameObject()->destroyQueued()) return true;
        found = t;
        return false;
    });
    return found;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    World::Current()->VisitOfType<T>([&](T* t, Component* c) {
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) return true;
        if (c->gameObject()->destroyQueued()) return true;
        out.push_back(t);
        return true;
    });
    return out;
}

template <class T, class F> void World::VisitOfType(F visit) const {
    // A class is a T or not for all its objects: ask one of each.
    size_t first = bySlot_.size();
    bool several = false;
    for (size_t s = 0; s < bySlot_.size(); ++s) {
        if (bySlot_[s].empty() || !detail::CastComponent<T>(bySlot_[s].front())) continue;
        if (first == bySlot_.size()) {
            first = s;
        } else {
            several = true;
            break;
        }
    }
    if (first == bySlot_.size()) return;
    if (!several) {
        for (Component* c : bySlot_[first])
            if (!visit(detail::CastComponent<T>(c), c)) return;
        return;
    }
    // Several classes are a T: merged back into creation order.
    std::vector<Component*> all;
    for (size_t s = first; s < bySlot_.size(); ++s)
        if (!bySlot_[s].empty() && detail::CastComponent<T>(bySlot_[s].front()))
            all.insert(all.end(), bySlot_[s].begin(), bySlot_[s].end());
    std::sort(all.begin(), all.end(), [](Component* a, Component* b) { return a->sequence() < b->sequence(); });
    for (Component* c : all)
        if (!visit(detail::CastComponent<T>(c), c)) return;
}

}  // namespace engine

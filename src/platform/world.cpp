/*
 * Runs a game frame by frame and owns its objects. Registration appends objects and components to
 * index-addressed lists; Step then drives starts, updates, routines, invokes and destroys in a
 * fixed order, calling the plugged-in systems between them. Game code called from any step may
 * create or destroy things, so removal leaves a null hole in the main lists, and deferred work is
 * kept as handles that are resolved just before use. Holes are closed in RunStarts and Compact,
 * outside the update loops. The free functions at the end, Random's draws included, act on
 * whichever World is current.
 */
#include "platform/world.h"

#include <algorithm>
#include <chrono>

#include "platform/application.h"
#include "platform/log.h"
#include "platform/scene_manager.h"

namespace engine {
namespace {
World* g_current = nullptr;

}  // namespace

// The SceneManager is built before g_current changes, so World::Current() still gives the earlier
// world while it is constructed. previous_ keeps that world for the destructor to restore.
World::World() : scenes_(std::make_unique<SceneManager>(*this)) {
    Application::SetQuitting(false);  // a new World is a new run
    previous_ = g_current;
    g_current = this;
}

World::~World() {
    World* saved = g_current;
    // Destructors run below may ask for World::Current(), so this world is current while it is
    // torn down. The lists of raw pointers go before owned_ frees the objects, and the systems
    // outlive the objects, so a component's destructor can still find them.
    g_current = this;
    // Tear down: every object, without life-cycle calls to code that may be gone.
    tasks_.clear();
    pendingStarts_.clear();
    updateList_.clear();
    lateList_.clear();
    components_.clear();
    bySlot_.clear();
    objects_.clear();
    owned_.clear();
    systemById_.clear();
    systems_.clear();
    scenes_.reset();
    g_current = saved == this ? previous_ : saved;
    // A world destroyed out of order leaves the others alone.
}

World* World::Current() { return g_current; }
void World::MakeCurrent() { g_current = this; }

// The counter is shared by all worlds: a system class has the same id in each of them, and a world
// that lacks that system has a null or no entry at that index.
size_t World::NextSystemId() {
    static size_t next = 0;
    return next++;
}

// systems_ owns the system and fixes its running order; systemById_ only points to it. Ids may
// arrive with gaps: id 3 added to an empty table resizes it to four entries, the first three null.
void World::AddSystem(size_t id, std::unique_ptr<WorldSystem> s) {
    if (id >= systemById_.size()) systemById_.resize(id + 1, nullptr);
    systemById_[id] = s.get();
    systems_.push_back(std::move(s));
}

void World::RunPhase(FramePhase p) {
    // Looped by index with the size read again each time, because OnPhase may call GetSystem and
    // append to systems_. A system added that way still gets the current phase.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPhase(p, *this);
}

// Takes ownership of the object. worldIndex_ is its position in both objects_ and owned_, so the
// two must grow and shrink together.
void World::RegisterObject(GameObject* go) {
    go->registered_ = true;
    go->worldIndex_ = static_cast<long>(objects_.size());
    objects_.push_back(go);
    owned_.emplace_back(go);
    for (auto& c : go->components_) RegisterComponent(c.get());
}

// The sequence number records creation order and breaks ties between equal execution orders.
// Appending here keeps each slot's list sorted by it, which VisitOfType relies on when only one
// class matches.
void World::RegisterComponent(Component* c) {
    c->sequence_ = NextSequence();
    c->worldIndex_ = static_cast<long>(components_.size());
    components_.push_back(c);
    const auto slot = static_cast<size_t>(c->typeSlot());
    if (slot >= bySlot_.size()) bySlot_.resize(slot + 1);
    bySlot_[slot].push_back(c);
}

void World::RemoveFromSlot(Component* c) {
    auto& v = bySlot_[static_cast<size_t>(c->typeSlot())];
    // From the back: most objects that die are young.
    auto it = std::find(v.rbegin(), v.rend(), c);
    // A reverse iterator's base() is one past its element, hence the std::next: for a match on the
    // last of three entries this gives index 2. Erasing, rather than swapping with the end, keeps
    // creation order.
    if (it != v.rend()) v.erase(std::next(it).base());
}

// startQueued_ keeps a component from being queued twice. The queue holds handles, so one freed
// before the start phase simply drops out.
void World::QueueStart(Component* c) {
    if (c->startQueued_ || c->started_) return;
    c->startQueued_ = true;
    pendingStarts_.push_back(c->handle());
}

// Writes null instead of erasing, since Step may be walking these lists by index and the other
// members' stored indices must stay true. An index counts only if its entry still is this
// component. The lowest hole is remembered so that Refresh can leave everything before it alone.
void World::RemoveFromUpdates(Component* c) {
    if (c->updateIndex_ >= 0 && c->updateIndex_ < static_cast<long>(updateList_.size()) &&
        updateList_[c->updateIndex_] == c) {
        updateList_[c->updateIndex_] = nullptr;
        firstUpdateHole_ = std::min(firstUpdateHole_, static_cast<size_t>(c->updateIndex_));
    }
    if (c->lateIndex_ >= 0 && c->lateIndex_ < static_cast<long>(lateList_.size()) && lateList_[c->lateIndex_] == c) {
        lateList_[c->lateIndex_] = nullptr;
        firstLateHole_ = std::min(firstLateHole_, static_cast<size_t>(c->lateIndex_));
    }
    c->updateIndex_ = -1;
    c->lateIndex_ = -1;
    c->startQueued_ = false;  // pending start entries are handles: they resolve to nothing once freed
}

// Execution order decides first, then age: order 0 with sequence 90 runs before order 10 with
// sequence 3. Sequence numbers are unique within a world, so two different components never tie.
static bool Before(const Component* a, unsigned long long sa, const Component* b, unsigned long long sb) {
    if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
    return sa < sb;
}

void World::RunStarts() {
    if (pendingStarts_.empty()) return;
    std::vector<Handle> queued;
    // Taking the queue away first means that a component queued by some Start below waits for the
    // next start phase instead of joining this one.
    queued.swap(pendingStarts_);
    std::vector<std::pair<Handle, Component*>> batch;
    for (Handle h : queued)
        if (auto* c = static_cast<Component*>(Object::Resolve(h))) batch.push_back({h, c});
    std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
        return Before(a.second, a.second->sequence(), b.second, b.second->sequence());
    });
    for (auto& [h, c] : batch) {
        if (Object::Resolve(h) != c) continue;  // destroyed by an earlier Start
        // Cleared before the checks, so that a component skipped here as inactive or disabled can
        // be queued again. started_ is set before Start() runs, which makes QueueStart ignore the
        // component from then on, even from inside its own Start.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled() || c->destroyQueued_) continue;
        c->started_ = true;
        newlyStarted_.push_back(h);
        c->Start();
    }
    // Merging now lets components started in this phase get their Update and LateUpdate in the
    // same frame.
    MergeUpdateList();
}

// Brings a sorted update list up to date from `from` (its first hole, or
// kNoHole): drops the holes, merges the sorted batch `add` in and renumbers
// the members that moved. The part before both stays as it is: it has no
// holes, and every new member sorts after it.
template <class Slot>
static void Refresh(std::vector<Component*>& list, size_t from, const std::vector<Component*>& add, Slot slot) {
    // Worked example with equal orders: sequences [1, 3, hole, 7] with from = 2, adding [5].
    // Dropping the hole gives [1, 3, 7]; 5 belongs at index 2, so the list becomes [1, 3, 7, 5],
    // is merged from there into [1, 3, 5, 7], and only indices 2 and 3 are renumbered.
    auto before = [](Component* a, Component* b) { return Before(a, a->sequence(), b, b->sequence()); };
    // kNoHole is the largest size_t, so with no hole this clamps to the end and the removal below
    // does nothing.
    from = std::min(from, list.size());
    list.erase(std::remove(list.begin() + static_cast<long>(from), list.end(), nullptr), list.end());
    if (!add.empty()) {
        const size_t mid = list.size();
        // The binary search calls `before` on the entries, so the holes must be gone by now. `add`
        // must be sorted: its first member marks the earliest place where anything changes.
        const size_t at = static_cast<size_t>(std::upper_bound(list.begin(), list.end(), add.front(), before) - list.begin());
        from = std::min(from, at);
        list.insert(list.end(), add.begin(), add.end());
        std::inplace_merge(list.begin() + static_cast<long>(at), list.begin() + static_cast<long>(mid), list.end(), before);
    }
    // `slot` returns a reference to the index field to renumber, which lets the same code serve
    // updateIndex_ and lateIndex_.
    for (size_t i = from; i < list.size(); ++i) slot(list[i]) = static_cast<long>(i);
}

// Moves list members, so it must not run while Step walks the update lists; both callers,
// RunStarts and Compact, come outside those loops.
void World::MergeUpdateList() {
    std::vector<Component*> add, addLate;
    if (!newlyStarted_.empty()) {
        for (Handle h : newlyStarted_)
            if (auto* c = static_cast<Component*>(Object::Resolve(h))) {
                // Bit 1 asks for Update and bit 2 for LateUpdate; a value of 3 puts the component
                // in both lists. A component destroyed since its Start no longer resolves and is
                // left out.
                unsigned cb = c->FrameCallbacks();
                if (cb & 1u) add.push_back(c);
                if (cb & 2u) addLate.push_back(c);
            }
        newlyStarted_.clear();
        auto before = [](Component* a, Component* b) { return Before(a, a->sequence(), b, b->sequence()); };
        std::sort(add.begin(), add.end(), before);
        std::sort(addLate.begin(), addLate.end(), before);
    }
    if (firstUpdateHole_ != kNoHole || !add.empty())
        Refresh(updateList_, firstUpdateHole_, add, [](Component* c) -> long& { return c->updateIndex_; });
    if (firstLateHole_ != kNoHole || !addLate.empty())
        Refresh(lateList_, firstLateHole_, addLate, [](Component* c) -> long& { return c->lateIndex_; });
    firstUpdateHole_ = firstLateHole_ = kNoHole;
}

void World::Step(float dt) {
    inFrame_ = true;
    // 1. time and input
    if (dt < 0) dt = 0;
    // With dt = 0.5, the default cap of 1/3 and timeScale 0.5, unscaledDeltaTime is 0.333 and
    // deltaTime 0.167. Without a real-time clock, realtimeSinceStartup still grows by the full
    // 0.5.
    float capped = std::min(dt, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = capped;
    time_.deltaTime = capped * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += capped;
    if (realtimeClock_)
        RefreshRealtime();
    else
        time_.realtimeSinceStartup += dt;
    ++time_.frameCount;
    RunPhase(FramePhase::Input);
    // 2. scene loads
    scenes_->ProcessOperations();
    // 3. starts
    RunStarts();
    // 4. physics
    RunPhase(FramePhase::Physics);
    // 5. Update (enableCalled_: enabled and active in the hierarchy)
    for (size_t i = 0; i < updateList_.size(); ++i) {
        // An earlier Update in this loop may have destroyed this component, leaving null here, or
        // disabled it, so both are tested just before the call. Nothing is added to the list
        // during the loop.
        Component* c = updateList_[i];
        if (c && c->enableCalled_) c->Update();
    }
    // 6. routines and invokes
    ResumeRoutines(false);
    RunInvokes();
    // 7. tweens
    RunPhase(FramePhase::Tweens);
    // 8. LateUpdate
    for (size_t i = 0; i < lateList_.size(); ++i) {
        Component* c = lateList_[i];
        if (c && c->enableCalled_) c->LateUpdate();
    }
    // 9. draw
    RunPhase(FramePhase::Draw);
    // 10. end of frame
    ResumeRoutines(true);
    // 11. destroys
    RunDestroys();
    // Comes after the destroys so that the holes they leave are closed before the next frame.
    Compact();
    inFrame_ = false;
    if (Application::isQuitting()) quitRequested_ = true;
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Routine routine, Component* owner) {
    if (!routine.valid()) return {};
    auto task = std::make_shared<RoutineTask>();
    task->world = this;
    task->owner = owner;
    // The task takes over the coroutine frame from the Routine and destroys it when the routine
    // ends. The leaf is the coroutine to resume next, at first the root itself.
    task->root = routine.release();
    task->root.promise().task = task.get();
    task->leaf = task->root;
    // ResumeRoutines skips tasks whose serial is not below its own, so a routine started during
    // pass 7 is not picked up again by pass 7.
    task->suspendSerial = phaseSerial_;
    tasks_.push_back(task);
    if (owner) {
        // Finished routines leave the owner's list as new ones join: a component
        // that lives for the whole run (the player's collectors) starts thousands.
        std::erase_if(owner->routines_, [](const std::shared_ptr<RoutineTask>& t) { return t->done; });
        owner->routines_.push_back(task);
    }
    // The first step runs before this function returns, so the routine may already be done when
    // the caller gets its handle.
    ResumeTask(task);
    return RoutineHandle(task);
}

void World::ResumeTask(const std::shared_ptr<RoutineTask>& t) {
    if (t->done || t->stopRequested) return;
    // The old wait is cleared before resuming so that it cannot outlast the step; a task left at
    // None is not resumed by ResumeRoutines.
    t->wait = WaitKind::None;
    t->predicate = nullptr;
    // While this is set, StopRoutine only leaves a request, because destroying a coroutine frame
    // that is executing is undefined behaviour.
    t->running = true;
    t->leaf.resume();
    // A child that finished hands the step on to its parent, up the chain.
    while (t->continueParent && !t->error) {
        // Reset before the resume, as the parent may finish too and ask for its own parent to go
        // on.
        t->continueParent = false;
        t->leaf.resume();
    }
    t->continueParent = false;
    t->running = false;
    if (t->error) {
        std::string where = t->owner ? std::string(t->owner->TypeName()) + " on '" + t->owner->name() + "'" : "world";
        try {
            // Rethrowing is how a stored exception is read. The error ends this routine and is
            // logged; it does not reach the frame loop.
            std::rethrow_exception(t->error);
        } catch (const std::exception& e) {
            LogError("Exception in routine of " + where + ": " + ExceptionText(e));
        } catch (...) {
            LogError("Exception in routine of " + where + ": unknown exception");
        }
        t->error = nullptr;
        t->done = true;
    }
    if (t->stopRequested) t->done = true;
    // The coroutine has returned control by now, so its frame can go. Clearing root keeps it from
    // being destroyed a second time.
    if (t->done && t->root) {
        t->root.destroy();
        t->root = {};
    }
}

void World::StopRoutine(const RoutineHandle& handle) {
    auto t = handle.lock();
    if (!t || t->done) return;
    if (t->running) {
        t->stopRequested = true;  // ends at its next suspension
        return;
    }
    // A suspended routine ends at once. Its task stays in tasks_, marked done, until the
    // end-of-frame pass removes it.
    t->done = true;
    if (t->root) {
        t->root.destroy();
        t->root = {};
    }
}

void World::StopRoutinesOf(Component* c) {
    // The list is moved out first because destroying a frame runs the destructors of its locals,
    // which may reach the component again.
    auto list = std::move(c->routines_);
    c->routines_.clear();
    for (auto& t : list) {
        if (t->done) continue;
        // A routine that is running now, perhaps the one destroying its own component, goes on to
        // its next suspension. Without an owner, an error it raises until then is logged as
        // "world" and does not touch the freed component.
        t->owner = nullptr;
        StopRoutine(RoutineHandle(t));
    }
}

size_t World::runningRoutineCount() const {
    size_t n = 0;
    for (auto& t : tasks_)
        if (!t->done) ++n;
    return n;
}

void World::ResumeRoutines(bool endOfFrame) {
    // Every pass, two per frame, has its own serial. Together with the task count taken next, it
    // keeps tasks that start or suspend during the pass from being handled twice.
    unsigned long long serial = ++phaseSerial_;
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask* t = tasks_[i].get();  // shared only to resume: most tasks wait on
        if (t->done || t->running || t->suspendSerial >= serial) continue;
        bool go = false;
        switch (t->wait) {
            case WaitKind::EndOfFrame: go = endOfFrame; break;
            // A routine that suspended in frame 10 goes on in frame 11 at the earliest, even if
            // another pass runs before that.
            case WaitKind::NextFrame: go = !endOfFrame && t->suspendFrame < time_.frameCount; break;
            case WaitKind::Seconds: go = !endOfFrame && time_.time >= t->target; break;
            case WaitKind::RealSeconds: go = !endOfFrame && time_.realtimeSinceStartup >= t->target; break;
            case WaitKind::Until: go = !endOfFrame && (!t->predicate || t->predicate()); break;
            case WaitKind::None: go = false; break;
        }
        if (go) ResumeTask(std::shared_ptr<RoutineTask>(tasks_[i]));  // a copy: tasks_ may grow meanwhile
    }
    if (!endOfFrame) return;
    // Done tasks are dropped only here, after the loop, so indices into tasks_ hold throughout a
    // pass.
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](auto& t) { return t->done; }), tasks_.end());
}

// ---------------------------------------------------------------- invokes

void World::AddInvoke(Component* owner, std::function<void()> fn, float delay) {
    // The due time is on the scaled clock, so it moves no closer while timeScale is 0. A negative
    // delay counts as 0. An empty handle stands for no owner, which RunInvokes recognises by index
    // 0.
    invokes_.push_back({owner ? owner->handle() : Handle{}, time_.time + std::max(0.0f, delay), std::move(fn)});
}

void World::CancelInvokes(Component* owner) {
    Handle h = owner->handle();
    // Entries are only emptied here, not erased; RunInvokes drops those without a function on its
    // next pass.
    for (auto& e : invokes_)
        if (e.owner == h) e.fn = nullptr;
}

void World::RunInvokes() {
    if (invokes_.empty()) return;
    // Due entries are moved out before any is called, because a call may add to invokes_. An
    // invoke with delay 0 added from here therefore waits for the next frame. Due entries run in
    // the order they were added, not by due time.
    std::vector<InvokeEntry> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (!it->fn) {
            it = invokes_.erase(it);
        } else if (time_.time >= it->due) {
            due.push_back(std::move(*it));
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& e : due) {
        if (e.owner.index != 0 && !Object::Resolve(e.owner)) continue;  // owner died first
        if (!e.fn) continue;
        try {
            e.fn();
        } catch (const std::exception& ex) {
            LogError("Exception in Invoke: " + ExceptionText(ex));
        }
    }
}

// ---------------------------------------------------------------- destroying

void World::Destroy(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // The flag makes repeated calls in one frame harmless: the handle is queued once.
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
        pendingDestroys_.push_back(go->handle());
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            LogError("Destroying a Transform is not allowed; destroy its GameObject instead");
            return;
        }
        if (c->destroyQueued_) return;
        c->destroyQueued_ = true;
        pendingDestroys_.push_back(c->handle());
    }
}

// Does not wait for the end of the frame. If the object was also queued by Destroy, its handle no
// longer resolves when RunDestroys gets to it.
void World::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            LogError("Destroying a Transform is not allowed; destroy its GameObject instead");
            return;
        }
        DestroyComponentNow(c);
    }
}

void World::RunDestroys() {
    // Destroys queued while destroying (OnDestroy may destroy others) run in the same pass.
    for (size_t i = 0; i < pendingDestroys_.size(); ++i) {
        Object* o = Object::Resolve(pendingDestroys_[i]);
        // The object may have gone already, for instance together with a parent destroyed earlier
        // in this pass.
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(go);
        else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
    }
    pendingDestroys_.clear();
}

// For A with children B and C, where B has child D, the order is D, B, C, A.
static void CollectPostOrder(GameObject* go, std::vector<GameObject*>& out) {
    for (Transform* c : go->transform()->children()) CollectPostOrder(c->gameObject(), out);
    out.push_back(go);
}

// Works in stages over the whole subtree: disable, OnDestroy, detach, free. Nothing is freed by
// this call until all OnDestroy calls are over, so they can still reach the other objects of the
// subtree.
void World::DestroyNow(GameObject* go) {
    go->destroyQueued_ = true;
    // OnDisable (parents first) through the normal deactivation.
    if (go->activeInHierarchy_) go->DeactivateTree();
    std::vector<GameObject*> order;
    CollectPostOrder(go, order);
    Handle rootHandle = go->handle();
    // OnDestroy, children first.
    for (GameObject* g : order) {
        for (auto& c : g->components_) {
            StopRoutinesOf(c.get());
            if (c->awoken_ && c.get() != g->transform_) {
                // Cleared before the call, so that a nested destroy from OnDestroy does not send
                // it twice. Components that were never awoken get no OnDestroy.
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
    }
    if (!Object::Resolve(rootHandle)) return;  // destroyed from inside OnDestroy
    // Out of the hierarchy.
    Transform* t = go->transform_;
    if (Transform* p = t->parent_) {
        auto& v = p->children_;
        v.erase(std::remove(v.begin(), v.end(), t), v.end());
        t->parent_ = nullptr;
        t->Invalidate(Transform::kAll);
    } else {
        scenes_->DetachRoot(go);
    }
    // Free, children first; references go null now.
    for (GameObject* g : order) {
        for (auto& c : g->components_) {
            RemoveFromUpdates(c.get());
            if (c->worldIndex_ >= 0 && c->worldIndex_ < static_cast<long>(components_.size()) &&
                components_[c->worldIndex_] == c.get()) {
                components_[c->worldIndex_] = nullptr;
                firstComponentHole_ = std::min(firstComponentHole_, static_cast<size_t>(c->worldIndex_));
                RemoveFromSlot(c.get());
            }
        }
        // The children come earlier in `order` and have been freed, so these pointers must not be
        // followed any more.
        g->transform_->children_.clear();
        long idx = g->worldIndex_;
        if (idx >= 0 && idx < static_cast<long>(objects_.size()) && objects_[idx] == g) {
            objects_[idx] = nullptr;
            firstObjectHole_ = std::min(firstObjectHole_, static_cast<size_t>(idx));
            // Frees the object, so it comes last and uses the local copy of the index.
            owned_[idx].reset();
        }
    }
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    Handle h = c->handle();
    c->destroyQueued_ = true;
    if (c->enableCalled_) {
        // Flags are cleared before their callbacks, here and for OnDestroy below, so that
        // destroying the component again from inside one does not repeat it.
        c->enableCalled_ = false;
        c->OnDisable();
    }
    StopRoutinesOf(c);
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    // OnDisable or OnDestroy may have destroyed the component or its whole object; then c and go
    // must not be used.
    if (Object::Resolve(h) != c) return;
    RemoveFromUpdates(c);
    if (c->worldIndex_ >= 0 && c->worldIndex_ < static_cast<long>(components_.size()) &&
        components_[c->worldIndex_] == c) {
        components_[c->worldIndex_] = nullptr;
        firstComponentHole_ = std::min(firstComponentHole_, static_cast<size_t>(c->worldIndex_));
        RemoveFromSlot(c);
    }
    auto& v = go->components_;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == c) {
            v.erase(it);
            break;
        }
}

void World::Compact() {
    MergeUpdateList();
    if (firstObjectHole_ != kNoHole) {
        // Shifts live entries down over the holes, keeping their order: [a, null, b, null, c] with
        // the first hole at 1 becomes [a, b, c]. As w starts on a hole, r is ahead of it at every
        // move, so no unique_ptr is moved onto itself.
        size_t w = firstObjectHole_;
        for (size_t r = w; r < objects_.size(); ++r) {
            if (!objects_[r]) continue;
            objects_[w] = objects_[r];
            owned_[w] = std::move(owned_[r]);
            objects_[w]->worldIndex_ = static_cast<long>(w);
            ++w;
        }
        objects_.resize(w);
        owned_.resize(w);
        firstObjectHole_ = kNoHole;
    }
    if (firstComponentHole_ != kNoHole) {
        size_t w = firstComponentHole_;
        for (size_t r = w; r < components_.size(); ++r) {
            if (!components_[r]) continue;
            components_[w] = components_[r];
            components_[w]->worldIndex_ = static_cast<long>(w);
            ++w;
        }
        components_.resize(w);
        firstComponentHole_ = kNoHole;
    }
}

// ---------------------------------------------------------------- application events

template <class F> static void ForEachActive(World& w, F f) {
    // The receivers are collected as handles first, since a callback may create or destroy
    // components. Activity is judged at that moment; those destroyed before their turn are
    // skipped.
    std::vector<Handle> hs;
    for (Component* c : w.allComponents())
        if (c && c->gameObject()->activeInHierarchy() && !dynamic_cast<Transform*>(c)) hs.push_back(c->handle());
    for (Handle h : hs)
        if (auto* c = static_cast<Component*>(Object::Resolve(h))) f(c);
}

void World::SetRealtimeClock(std::function<double()> clock) {
    realtimeClock_ = std::move(clock);
    RefreshRealtime();
}
void World::RefreshRealtime() {
    // The maximum keeps real time from running backwards: if the sum has reached 12 s and a new
    // clock reads 3 s, it stays at 12 until the clock passes that.
    if (realtimeClock_) time_.realtimeSinceStartup = std::max(time_.realtimeSinceStartup, realtimeClock_());
}
void World::SendApplicationPause(bool paused) {
    RefreshRealtime();
    ForEachActive(*this, [&](Component* c) { c->OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused) {
    RefreshRealtime();
    ForEachActive(*this, [&](Component* c) { c->OnApplicationFocus(focused); });
}
void World::SendApplicationQuit() {
    RefreshRealtime();
    // Set before the callbacks, so that OnApplicationQuit already runs with the quitting flag on.
    Application::SetQuitting(true);
    ForEachActive(*this, [&](Component* c) { c->OnApplicationQuit(); });
}

void World::NotifySceneLoaded(Scene s) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneLoaded(*this, s);
}
void World::NotifySceneUnloading(Scene s) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneUnloading(*this, s);
}

// ---------------------------------------------------------------- facades

void Destroy(Object* obj) { World::Current()->Destroy(obj); }
void Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay <= 0) {
        World::Current()->Destroy(obj);
        return;
    }
    // Holds a handle rather than the pointer, as the object may die before the delay is over;
    // Resolve then gives null, which Destroy ignores. The delay runs on scaled time, and the
    // object goes at the end of the frame in which it comes due.
    Handle h = obj->handle();
    World::Current()->AddInvoke(nullptr, [h] { World::Current()->Destroy(Object::Resolve(h)); }, delay);
}
void DestroyImmediate(Object* obj) { World::Current()->DestroyImmediate(obj); }

void DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    if (go->transform()->parent()) {
        LogWarning("DontDestroyOnLoad only works for root objects; '" + go->name() + "' is a child");
        return;
    }
    World::Current()->scenes().DetachRoot(go);
    // The whole subtree gets the new scene handle, so that children do not stay tied to the old
    // scene.
    go->SetSceneHandleTree(kDontDestroySceneHandle);
}

namespace Random {
// Draws map the generator's 32-bit words to ranges with our own arithmetic:
// the standard distributions differ between standard libraries, and a seed
// must give the same game on every compiler and platform.
uint32_t Below(uint32_t n) {
    std::mt19937& g = World::Current()->rng();
    if (n == 0) return static_cast<uint32_t>(g());  // the whole 32-bit range
    // Reject the low words that would bias the remainder.
    const uint32_t threshold = static_cast<uint32_t>(-n) % n;
    while (true) {
        uint32_t r = static_cast<uint32_t>(g());
        if (r >= threshold) return r % n;
    }
}
int RangeInclusive(int lo, int hi) {
    if (hi <= lo) return lo;
    // Computed in 64 bits because hi - lo can overflow an int. For 1 to 6 the span is 6 and the
    // offset 0 to 5. The full int range wraps to 0, which Below takes as the whole 32-bit range.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;  // up to 2^32
    const uint32_t off = Below(static_cast<uint32_t>(span));                          // 2^32 wraps to 0
    return static_cast<int>(static_cast<int64_t>(lo) + off);
}
void InitState(unsigned seed) { World::Current()->rng().seed(seed); }
float Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Both ends included: draw on a closed integer grid.
    constexpr uint32_t kSteps = 0x00FFFFFF;
    // The draw is one of 2^24 values, 0 to 16777215, all exact in a float, so t reaches both 0 and
    // 1.
    float t = static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
    return min + (max - min) * t;
}
int Range(int min, int max) {
    // Returning here also keeps max - 1 from overflowing when max is the lowest int. No random
    // word is used in this case.
    if (max <= min) return min;
    return RangeInclusive(min, max - 1);
}
float value() { return Range(0.0f, 1.0f); }
Vector2 insideUnitCircle() {
    // The square root spreads points evenly over the area: the inner half of the radius holds a
    // quarter of the disc, and r is below 0.5 for a quarter of the draws.
    float a = Range(0.0f, 2.0f * Mathf::PI), r = std::sqrt(value());
    return {std::cos(a) * r, std::sin(a) * r};
}
Vector3 insideUnitSphere() {
    while (true) {
        // Points in the cube are drawn until one lies in the sphere, which about 52% do, so the
        // number of random words used varies. Braces evaluate left to right, which fixes the order
        // x, y, z for a given seed.
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}
}  // namespace Random

}  // namespace engine

/*
 * Links suspended coroutine frames to the RoutineTask through which the World resumes them. A wait
 * stores what it waits for in the task, with leaf naming the frame to resume next; a child that
 * finishes points leaf back at its parent. An exception is kept in the task and ends the whole of
 * it, so waiting parents do not go on.
 */
#include "platform/routine.h"

#include "platform/world.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
    if (task && !task->error) task->error = std::current_exception();
}

// The deadline is fixed when the wait begins: at time 10.0, a wait of 0.5 gives target 10.5.
Routine::WaitAwaiter Routine::promise_type::await_transform(Seconds s) {
    double now = task && task->world ? task->world->time().time : 0.0;
    return {task, WaitKind::Seconds, now + s.seconds, {}};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(RealSeconds s) {
    double now = task && task->world ? task->world->time().realtimeSinceStartup : 0.0;
    return {task, WaitKind::RealSeconds, now + s.seconds, {}};
}

bool Routine::WaitAwaiter::await_ready() const noexcept {
    if (kind == WaitKind::Until) {
        // Tested at once: an already-true condition does not suspend.
        return !predicate || predicate();
    }
    return false;
}

void Routine::WaitAwaiter::await_suspend(coro::coroutine_handle<> h) noexcept {
    if (!task) return;
    task->leaf = h;
    task->wait = kind;
    task->target = target;
    task->predicate = std::move(const_cast<WaitAwaiter*>(this)->predicate);
    if (task->world) {
        task->suspendFrame = task->world->time().frameCount;
        task->suspendSerial = task->world->CurrentPhaseSerial();
    }
}

// Task and parent must be set before resume, because a child that finishes in its first step reads
// them in FinalAwaiter, which sets continueParent. The parent then goes on from here, so the flag
// is cleared again.
bool Routine::ChildAwaiter::await_suspend(handle_type parent) noexcept {
    child.promise().task = task;
    child.promise().parent = parent;
    if (task) task->leaf = child;
    child.resume();  // the child's first step runs now
    if (!child.done() || !task || task->error) return true;
    task->continueParent = false;  // the parent goes on right here
    return false;
}

// The finished frame stays suspended here until its owner destroys it, so done() can still be
// asked of it.
void Routine::FinalAwaiter::await_suspend(handle_type h) noexcept {
    auto& p = h.promise();
    RoutineTask* task = p.task;
    if (!task) return;
    if (p.parent && !task->error) {
        task->leaf = p.parent;  // the parent goes on in the same step
        task->continueParent = true;
        return;
    }
    task->done = true;
}

RoutineTask::~RoutineTask() {
    if (root) root.destroy();
}

bool RoutineHandle::IsRunning() const {
    auto t = task_.lock();
    return t && !t->done && !t->stopRequested;
}

}  // namespace engine

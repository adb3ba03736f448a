// Routines: work that spans frames, written as C++20 coroutines.
//
//   engine::Routine Blink() {
//       while (true) { Toggle(); co_await engine::Seconds{0.5f}; }
//   }
//   handle_ = StartRoutine(Blink());
//
// StartRoutine runs the first step at once, up to the first suspension. The
// World resumes a routine in the frame phase its suspension names (see
// world.h). A routine stopped while it runs (it stops itself, deactivates or
// destroys its owner) runs on to its next suspension and is ended there.
// An exception escaping a routine is logged at error level and ends it.
//
// No awaiter hands a coroutine to resume back from await_suspend (that form
// needs guaranteed tail calls, which older phone browsers lack): a child runs
// its first step from inside its parent's await_suspend, and when a child
// finishes later, the world resumes its parent (see continueParent).
#pragma once
#include <concepts>
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro { using std::coroutine_handle; using std::suspend_always; }
#else  // libc++ 13 (emscripten 3.1) has only the Coroutines TS header
#include <experimental/coroutine>
namespace engine::coro { using std::experimental::coroutine_handle; using std::experimental::suspend_always; }
#endif
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
class World;

struct NextFrame {};
struct EndOfFrame {};
struct Seconds { float seconds = 0; };      // game time (scaled)
struct RealSeconds { float seconds = 0; };  // unscaled time
struct Until {                              // tested at once, then once per frame
    std::function<bool()> predicate;
};

// Anything with `Until ToUntil() const` (tweens, operations) can be awaited.
template <class T>
concept UntilConvertible = requires(const T& t) {
    { t.ToUntil() } -> std::convertible_to<Until>;
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until };

struct RoutineTask;

class Routine {
public:
    struct promise_type;
    using handle_type = coro::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        RoutineTask* task;
        WaitKind kind;
        double target;
        std::function<bool()> predicate;
        bool await_ready() const noexcept;
        void await_suspend(coro::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        handle_type child;
        RoutineTask* task;
        bool await_ready() const noexcept { return !child || child.done(); }
        // false when the child finished in its first step: the parent goes on.
        bool await_suspend(handle_type parent) noexcept;
        void await_resume() const noexcept {}
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(handle_type h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        handle_type parent{};
        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(NextFrame) { return {task, WaitKind::NextFrame, 0, {}}; }
        WaitAwaiter await_transform(EndOfFrame) { return {task, WaitKind::EndOfFrame, 0, {}}; }
        WaitAwaiter await_transform(Seconds s);
        WaitAwaiter await_transform(RealSeconds s);
        WaitAwaiter await_transform(Until u) { return {task, WaitKind::Until, 0, std::move(u.predicate)}; }
        template <UntilConvertible T>
        WaitAwaiter await_transform(const T& t) { return await_transform(Until(t.ToUntil())); }
        ChildAwaiter await_transform(Routine&& child) { return {child.handle_, task}; }
        ChildAwaiter await_transform(Routine& child) { return {child.handle_, task}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    handle_type release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(handle_type h) : handle_(h) {}
    handle_type handle_{};
};

// State of one started routine (its root coroutine and whatever child it awaits).
struct RoutineTask {
    Routine::handle_type root{};
    coro::coroutine_handle<> leaf{};  // the innermost frame, resumed next
    bool continueParent = false;     // leaf is a parent whose child just finished
    World* world = nullptr;
    Component* owner = nullptr;      // raw: the owner stops its tasks before it dies
    WaitKind wait = WaitKind::None;
    double target = 0;               // time for Seconds / RealSeconds
    std::function<bool()> predicate;
    long long suspendFrame = 0;
    unsigned long long suspendSerial = 0;
    std::exception_ptr error;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
    ~RoutineTask();
};

// What an owner keeps to stop its routine later. Stopping a finished
// routine, or through an empty handle, does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : task_(std::move(t)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Reset() { task_.reset(); }
    std::shared_ptr<RoutineTask> lock() const { return task_.lock(); }

private:
    std::weak_ptr<RoutineTask> task_;
};

}  // namespace engine

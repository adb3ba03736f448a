// Base of the plain (non-scene) managers: one instance per T, created at the
// first Instance() with T's parameterless constructor and kept to the end of
// the process. First access is guarded by a per-T lock with a second check
// inside it, so two threads never build two instances. A constructor that
// throws leaves no instance behind and the exception goes on to the caller.
#pragma once
#include <atomic>
#include <mutex>

template <class T>
class Singleton {
public:
    static T& Instance() {
        T* p = _instance.load(std::memory_order_acquire);
        if (p) return *p;
        std::lock_guard<std::mutex> guard(_lock);
        p = _instance.load(std::memory_order_relaxed);
        if (!p) {
            p = new T();  // lives to the end of the process on purpose
            _instance.store(p, std::memory_order_release);
        }
        return *p;
    }
    // Whether the instance has been created (never creates it).
    static bool HasInstance() { return _instance.load(std::memory_order_acquire) != nullptr; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    virtual ~Singleton() = default;

private:
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex _lock;
};

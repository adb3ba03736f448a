// Base of every engine object (game objects and components) and the handle
// table behind Ref<T>.
//
// Every live Object owns one slot of a process-wide table. A slot's
// generation grows when its object dies, so a Ref (index + generation) to a
// destroyed object tests false instead of dangling. Main thread only.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

struct Handle {
    uint32_t index = 0;       // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Object;

namespace detail {
struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// A view of the handle table (object.cpp owns it) for the inline Resolve:
// every Ref access goes through it. Zero until the first object is made.
struct HandleTableView {
    const HandleSlot* slots = nullptr;
    uint32_t size = 0;
};
extern HandleTableView g_handleTable;
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    int GetInstanceID() const { return static_cast<int>(handle_.index); }

    // The live object behind a handle, or nullptr once it was destroyed.
    static Object* Resolve(Handle h) {
        const detail::HandleTableView& t = detail::g_handleTable;
        if (h.index == 0 || h.index >= t.size) return nullptr;
        const detail::HandleSlot& s = t.slots[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }
    static size_t LiveCount();

private:
    Handle handle_;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) { Set(o); }
    Object* GetObject() const { return Object::Resolve(handle_); }
    void Set(const Object* o) { handle_ = o ? o->handle() : Handle{}; }
    void Reset() { handle_ = Handle{}; }
    Handle handle() const { return handle_; }

protected:
    Handle handle_;
};

// A weak, checked reference. Tests false (and converts to nullptr) once its
// target is destroyed. Keep one of these, never a raw pointer, across frames.
template <class T>
class Ref : public RefBase {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : RefBase(static_cast<T*>(o.get())) {}

    Ref& operator=(T* p) {
        Set(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    T* get() const { return static_cast<T*>(GetObject()); }
    operator T*() const { return get(); }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferenced a dead or empty Ref: did you test it first?");
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
};

}  // namespace engine

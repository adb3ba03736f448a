// Reflection of settings: each component (and settings struct) lists its
// fields once, by the game's field names, in `void Reflect(Reflector& r)`:
//
//   void Reflect(engine::Reflector& r) override {
//       r.Field("produceInterval", produceInterval);
//       r.Field("inputArea", inputArea);          // Ref<CollectingArea>
//       r.Field("producerDatasList", producerDatasList);  // std::vector<ProducerData>
//   }
//
// Supported: bool, int, int64, float, double, std::string, Vector2/3,
// Quaternion, Color, enums (as integers), Ref<T>, std::vector of any of
// these, and structs with a Reflect member. That one list drives scene
// loading, Instantiate's copies (with reference re-pointing) and inspectors.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace engine {

class GameObject;

// How a Ref field of type T finds its target on an object.
struct RefType {
    const char* name;
    Object* (*fromGameObject)(GameObject*);
    bool (*accepts)(Object*);
};

namespace detail {
// Out of line so that reflecting a Ref<T> needs no GameObject definition.
Object* ComponentOn(GameObject* go, bool (*accepts)(Object*));
Object* AsObject(GameObject* go);
bool IsGameObject(Object* o);
}  // namespace detail

// How a Ref<T> field resolves its target on an object.
template <class T> const RefType& RefTypeOf() {
    static const RefType type{
        []() -> const char* {
            if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
            else return T::StaticTypeName();
        }(),
        [](GameObject* go) -> Object* {
            if (!go) return nullptr;
            if constexpr (std::is_same_v<T, GameObject>) return detail::AsObject(go);
            else return detail::ComponentOn(go, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
        },
        [](Object* o) -> bool {
            if constexpr (std::is_same_v<T, GameObject>) return detail::IsGameObject(o);
            else return dynamic_cast<T*>(o) != nullptr;
        }};
    return type;
}

class Reflector {
public:
    virtual ~Reflector() = default;
    // `name` is nullptr for a list element.
    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int& v) = 0;
    virtual void Value(const char* name, int64_t& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, double& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, Vector2& v) = 0;
    virtual void Value(const char* name, Vector3& v) = 0;
    virtual void Value(const char* name, Quaternion& v) = 0;
    virtual void Value(const char* name, Color& v) = 0;
    virtual void Reference(const char* name, RefBase& ref, const RefType& type) = 0;
    // Returns false when the struct / list is absent (readers) and must be skipped.
    virtual bool BeginStruct(const char* name) = 0;
    virtual void EndStruct() = 0;
    // Readers set `count`; writers read it.
    virtual bool BeginList(const char* name, size_t& count) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndList() = 0;
    virtual bool IsReading() const = 0;

    template <class T> void Field(const char* name, T& v);
};

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using type = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using type = T; };
template <class T> concept HasReflect = requires(T& t, Reflector& r) { t.Reflect(r); };
}  // namespace detail

template <class T> void Reflector::Field(const char* name, T& v) {
    if constexpr (std::is_enum_v<T>) {
        int tmp = static_cast<int>(v);
        Value(name, tmp);
        v = static_cast<T>(tmp);
    } else if constexpr (std::is_same_v<T, unsigned> || std::is_same_v<T, short>) {
        int tmp = static_cast<int>(v);
        Value(name, tmp);
        v = static_cast<T>(tmp);
    } else if constexpr (detail::IsRef<T>::value) {
        Reference(name, v, RefTypeOf<typename detail::IsRef<T>::type>());
    } else if constexpr (detail::IsVector<T>::value) {
        using E = typename detail::IsVector<T>::type;
        static_assert(!std::is_same_v<E, bool>, "std::vector<bool> cannot be reflected; use std::vector<int>");
        size_t n = v.size();
        if (!BeginList(name, n)) return;
        if (IsReading()) v.resize(n);
        for (size_t i = 0; i < n && i < v.size(); ++i) {
            BeginElement(i);
            Field(nullptr, v[i]);
            EndElement();
        }
        EndList();
    } else if constexpr (detail::HasReflect<T>) {
        if (!BeginStruct(name)) return;
        v.Reflect(*this);
        EndStruct();
    } else {
        Value(name, v);
    }
}

}  // namespace engine

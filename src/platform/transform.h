// Transform: position, rotation and scale of a GameObject, and its place in
// the hierarchy. Every GameObject has exactly one, as its first component.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

// Which axes Translate and Rotate work along: the object's own (Self) or the world's.
enum class Space { World, Self };

class Transform final : public Component {
    ENGINE_COMPONENT(Transform)

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p) { Assign(localPosition_, p, kMatrices); }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q) { Assign(localRotation_, q.normalized(), kAll); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s) { Assign(localScale_, s, kMatrices); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& e) { Assign(localRotation_, Quaternion::Euler(e), kAll); }

    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    // The order is free: neither setter reads the local value that the other writes.
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q) { setPosition(p); setRotation(q); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void setForward(const Vector3& f) { setRotation(Quaternion::LookRotation(f)); }

    const Matrix4x4& localToWorldMatrix() const;
    const Matrix4x4& worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return rotation().inverse() * d; }

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::up());

    Transform* parent() const { return parent_; }
    // Moves this object under `newParent` (nullptr: to the root of its scene).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    // Refers to the live list: reparenting or reordering during a loop over it invalidates the
    // iterators, so such a loop needs a copy.
    const std::vector<Transform*>& children() const { return children_; }
    // Child by name, or by a path of names "a/b/c"; inactive children included.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* other) const;

private:
    friend class GameObject;
    friend class World;

    // World values are cached: physics and tweens ask for them many times a
    // frame down deep chains of carried items. A cached value is computed by
    // the same operations, in the same order, from the same inputs as the
    // uncached formula, so it has the same bits. Invariant: a value valid
    // here is valid in every ancestor, so invalidation stops at the first
    // node where it is already gone. (The inverse is valid only with its own
    // matrix, and every change clears the matrix, so it follows too.)
    enum : uint8_t { kMatrix = 1, kInverse = 2, kRotation = 4, kMatrices = kMatrix | kInverse, kAll = 7 };
    void Invalidate(uint8_t what) {
        if (!(valid_ & what)) return;
        valid_ = static_cast<uint8_t>(valid_ & ~what);
        for (Transform* c : children_) c->Invalidate(what);
    }
    // Many objects are set to where they already are every frame: the same
    // bits leave every cached value right.
    template <class V> void Assign(V& field, const V& value, uint8_t what) {
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
        field = value;
        Invalidate(what);
    }

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable uint8_t valid_ = 0;
    mutable Quaternion rotation_{};
    mutable Matrix4x4 localToWorld_{};
    mutable Matrix4x4 worldToLocal_{};
};

}  // namespace engine

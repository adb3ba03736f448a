/*
 * Derives world position, rotation and scale from local values and the parent chain, and keeps the
 * tree links and sibling order. Matrix and rotation reads climb to the nearest ancestor with a
 * valid cache and fill the caches on the way back. World setters convert into the parent's space
 * and go through Assign, which drops stale caches when the bits change. Reparenting changes the
 * chain itself, so it clears the caches directly and can rebuild the local values from world
 * values saved beforehand.
 */
#include "platform/transform.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "platform/scene_manager.h"

namespace engine {

Vector3 Transform::position() const {
    return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& p) {
    // Only the matrices depend on position, so cached rotations stay valid.
    Assign(localPosition_, parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p, kMatrices);
}

Quaternion Transform::rotation() const {
    if (!(valid_ & kRotation)) {
        rotation_ = parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
        valid_ |= kRotation;  // on roots too: the invariant needs it
    }
    return rotation_;
}

void Transform::setRotation(const Quaternion& q) {
    // Undoes the parent's turn: a world yaw of 90 under a parent yawed 30 stores a local yaw of
    // 60.
    Assign(localRotation_, parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized(), kAll);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplies per axis and ignores rotation, so it is only approximate under a rotated parent
    // with uneven scale.
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (!(valid_ & kMatrix)) {
        Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        localToWorld_ = parent_ ? parent_->localToWorldMatrix() * m : m;
        valid_ |= kMatrix;
    }
    return localToWorld_;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
    if (!(valid_ & kInverse)) {
        worldToLocal_ = localToWorldMatrix().inverse();
        valid_ |= kInverse;
    }
    return worldToLocal_;
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::World) setPosition(position() + delta);
    else setPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& e, Space space) {
    Quaternion r = Quaternion::Euler(e);
    if (space == Space::Self) setLocalRotation(localRotation_ * r);
    else setRotation(r * rotation());
}

void Transform::LookAt(const Vector3& p, const Vector3& up) {
    Vector3 d = p - position();
    // Within about 1e-6 units of the point there is no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() > 1e-12f) setRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int i) const {
    return i >= 0 && i < static_cast<int>(children_.size()) ? children_[i] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child of a matching name wins, with no backtracking: if only a second "A"
        // holds "B", "A/B" finds nothing.
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this node and yields nullptr.
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        auto* data = World::Current()->scenes().Find(gameObject()->sceneHandle_);
        if (!data) return 0;
        auto it = std::find(data->roots.begin(), data->roots.end(), gameObject());
        return it == data->roots.end() ? 0 : static_cast<int>(it - data->roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // Clamped after the erase: with three children, index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// A node counts as its own child here, which also lets SetParent refuse parenting to itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        LogError("Transform::SetParent: '" + gameObject()->name() + "' cannot become a child of its own descendant");
        return;
    }
    // World values must be read before the links change, while they still describe the old chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    GameObject* go = gameObject();
    SceneManager& sm = World::Current()->scenes();
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::find(v.begin(), v.end(), this));
    } else {
        sm.DetachRoot(go);
    }
    parent_ = newParent;
    // The parent link does not pass through Assign, so the whole subtree's caches are cleared here
    // before anything reads them.
    Invalidate(kAll);
    if (newParent) {
        newParent->children_.push_back(this);
        go->SetSceneHandleTree(newParent->gameObject()->sceneHandle_);
    } else {
        sm.AttachRoot(go, go->sceneHandle_);
    }
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 2 under a parent scale of 4 gives 0.5; a parent scale near zero cannot be
        // divided out, so the world value is kept.
        auto safe = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        setLocalScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
    }
    // Comes last, when links, scene handle and local values are final.
    go->RefreshActivation();
}

}  // namespace engine

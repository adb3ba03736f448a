/*
 * Builds objects, attaches components and turns activation changes into Awake, OnEnable and
 * OnDisable calls. Create, SetActive and a parent's change go through RefreshActivation, which
 * compares the wanted state with activeInHierarchy_ and walks down the tree where they differ;
 * AttachComponent wakes late arrivals itself. An object must be registered with the World before
 * its components receive these calls. The finds scan the World's object list for active objects.
 */
#include "platform/game_object.h"

#include "platform/log.h"
#include "platform/scene_manager.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    // components_ owns the Transform and transform_ is a plain pointer to it. The owner is set by
    // hand because this path bypasses AttachComponent.
    auto t = std::unique_ptr<Component>(new Transform());
    t->gameObject_ = this;
    transform_ = static_cast<Transform*>(t.get());
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    World* w = World::Current();
    auto* go = new GameObject(std::move(name));
    w->RegisterObject(go);
    SceneManager& sm = w->scenes();
    int handle = sm.activeHandle() ? sm.activeHandle() : sm.EnsureDefaultScene();
    go->sceneHandle_ = handle;
    sm.AttachRoot(go, handle);
    // With just a Transform on it, the object has nothing to wake yet: this sets
    // activeInHierarchy_, and components added afterwards wake in AttachComponent, unless
    // activation is suspended.
    go->RefreshActivation();
    return go;
}

GameObject* GameObject::CreateInactive(std::string name) {
    World* w = World::Current();
    auto* go = new GameObject(std::move(name));
    go->activeSelf_ = false;
    w->RegisterObject(go);
    SceneManager& sm = w->scenes();
    int handle = sm.activeHandle() ? sm.activeHandle() : sm.EnsureDefaultScene();
    go->sceneHandle_ = handle;
    sm.AttachRoot(go, handle);
    return go;
}

Scene GameObject::scene() const { return Scene(sceneHandle_); }

void GameObject::SetSceneHandleTree(int handle) {
    std::vector<Transform*> stack{transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->sceneHandle_ = handle;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    if (!registered_) return;
    World* w = World::Current();
    if (w->activationSuspended()) return;
    Transform* p = transform_->parent();
    // A root needs just its own flag; a child needs its parent active too. With activeSelf_ true
    // under an inactive parent, should is false, and the child waits until the parent's
    // ActivateTree calls this again.
    bool should = activeSelf_ && (p ? p->gameObject()->activeInHierarchy_ : true);
    if (should && !activeInHierarchy_) ActivateTree();
    else if (!should && activeInHierarchy_) DeactivateTree();
}

void GameObject::ActivateTree() {
    activeInHierarchy_ = true;
    World* w = World::Current();
    // Callbacks may add components and so reallocate the vector, hence the index and the fresh
    // size on each pass. One that AttachComponent already woke meanwhile is not called twice,
    // thanks to awoken_ and enableCalled_.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_) return;  // a component deactivated its own object
        Component* c = components_[i].get();
        if (c == transform_ || c->destroyQueued_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            if (!activeInHierarchy_) return;
        }
        if (c->enabled_ && !c->enableCalled_) {
            c->enableCalled_ = true;
            c->OnEnable();
            if (!c->started_) w->QueueStart(c);
        }
    }
    for (size_t i = 0; i < transform_->children_.size(); ++i) {
        if (!activeInHierarchy_) return;
        transform_->children_[i]->gameObject()->RefreshActivation();
    }
}

void GameObject::DeactivateTree() {
    // Cleared before the children are refreshed, as they read the parent's flag to decide that
    // they must go inactive too.
    activeInHierarchy_ = false;
    World* w = World::Current();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c == transform_) continue;
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
        // Outside the test above, so a disabled component's routines stop as well.
        w->StopRoutinesOf(c);
    }
    for (size_t i = 0; i < transform_->children_.size(); ++i) transform_->children_[i]->gameObject()->RefreshActivation();
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentType* t = TypeRegistry::Find(typeName);
    if (!t) {
        LogError("AddComponent: unknown component type '" + std::string(typeName) + "' on '" + name_ + "'");
        return nullptr;
    }
    return AttachComponent(t->create());
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> comp) {
    Component* c = comp.get();
    c->gameObject_ = this;
    c->executionOrder_ = TypeRegistry::ExecutionOrderOf(c->TypeName());
    components_.push_back(std::move(comp));
    if (registered_) {
        World* w = World::Current();
        w->RegisterComponent(c);
        if (activeInHierarchy_ && !w->activationSuspended()) {
            c->awoken_ = true;
            c->Awake();
            // Awake can deactivate the object, disable the component or queue it for destruction,
            // so all of that is tested again before OnEnable.
            if (activeInHierarchy_ && c->enabled_ && !c->enableCalled_ && !c->destroyQueued_) {
                c->enableCalled_ = true;
                c->OnEnable();
                if (!c->started_) w->QueueStart(c);
            }
        }
    }
    return c;
}

static GameObject* FindByPath(std::string_view path) {
    // For "Root/Child/Leaf", first is "Root" and Transform::Find gets "Child/Leaf". Without a
    // slash, substr takes the whole path and the root itself is the answer. A root whose name fits
    // but whose child is absent or inactive doesn't end the search; a later root of the same name
    // may match.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* go : World::Current()->objects()) {
        if (!go || !go->activeInHierarchy() || go->destroyQueued()) continue;
        if (go->transform()->parent() || go->name() != first) continue;
        if (slash == std::string_view::npos) return go;
        Transform* t = go->transform()->Find(path.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // A leading slash limits the search to roots: "/Root" becomes "Root" and is compared with
        // parentless objects alone.
        if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
        return FindByPath(nameOrPath);
    }
    for (GameObject* go : World::Current()->objects())
        if (go && go->activeInHierarchy() && !go->destroyQueued() && go->name() == nameOrPath) return go;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : World::Current()->objects())
        if (go && go->activeInHierarchy() && !go->destroyQueued() && go->tag() == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : World::Current()->objects())
        if (go && go->activeInHierarchy() && !go->destroyQueued() && go->tag() == tag) out.push_back(go);
    return out;
}

}  // namespace engine

// GameObject: a named node of a scene, with a Transform and components.
// The World owns every GameObject; keep a Ref<GameObject> across frames.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace engine {

class GameObject final : public Object {
public:
    // Creates an active object at the root of the active scene of the current World.
    static GameObject* Create(std::string name = "GameObject");
    // Creates an object that stays inactive (no Awake) until activated.
    static GameObject* CreateInactive(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l < 0 ? 0 : (l > 31 ? 31 : l); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    Scene scene() const;
    bool keepAcrossSceneChanges() const { return sceneHandle_ == kDontDestroySceneHandle; }
    // Set while Destroy() is pending or running.
    bool destroyQueued() const { return destroyQueued_; }
    // Engine internal: moves the subtree to another scene's bookkeeping.
    void SetSceneHandleTree(int handle);
    // Engine internal: brings the activation state up to date (after building).
    void RefreshActivation();

    template <class T> T* AddComponent() {
        return static_cast<T*>(AttachComponent(std::unique_ptr<Component>(new T())));
    }
    // By registered type name; nullptr (and an error line) for an unknown type.
    Component* AddComponent(std::string_view typeName);
    Component* AttachComponent(std::unique_ptr<Component> c);

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::CastComponent<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_->children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (Transform* c : transform_->children()) c->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Active objects only; a name, or a path "Root/Child".
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class Instantiator;
    friend class SceneManager;
    friend class SceneLoader;
    explicit GameObject(std::string name);

    void ActivateTree();
    void DeactivateTree();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    bool registered_ = false;  // known to the World (finds, updates)
    int sceneHandle_ = 0;
    long worldIndex_ = -1;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// Component helpers that need GameObject complete.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    gameObject_->GetComponentsInChildren<T>(out, includeInactive);
    return out;
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine

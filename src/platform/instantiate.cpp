// Instantiate: a deep copy of an object and its subtree.
//
// Every component is created anew from the type registry and its settings
// are copied through Reflect (run-time state is not copied), field to field
// on a tape that gives what a JSON write and read would (reflect_tape.h). A reference in
// the copy that pointed into the original's subtree is re-pointed to the
// matching part of the copy; references outside it are kept. The copy keeps
// the original's activeSelf; its name gets " (Clone)".
#include <unordered_map>

#include "platform/game_object.h"
#include "platform/json_reflect.h"
#include "platform/log.h"
#include "platform/reflect_tape.h"
#include "platform/scene_manager.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace engine {

class Instantiator {
public:
    static GameObject* Copy(GameObject* original, Transform* parent) {
        World* w = World::Current();
        std::unordered_map<Object*, Object*> map;
        std::vector<std::pair<Component*, Component*>> pairs;
        w->SuspendActivation();
        GameObject* root = CopyTree(original, parent, map, pairs);
        root->setName(original->name() + " (Clone)");
        ReflectTape tape;
        const ReflectTape::RefMapper repoint = [&map](RefBase& ref, Handle h) {
            Object* target = Object::Resolve(h);
            auto it = map.find(target);
            ref.Set(it != map.end() ? it->second : target);
        };
        for (auto& [src, dst] : pairs) {
            // Straight from field to field; through JSON only where the two could differ.
            tape.Clear();
            tape.Record(*src);
            if (tape.Play(*dst, repoint)) continue;
            nlohmann::json fields;
            JsonWriter writer(fields);
            src->Reflect(writer);
            JsonReader::RefResolver resolver = [&repoint](RefBase& ref, const nlohmann::json& v, const RefType&) {
                if (!v.is_array() || v.size() != 2) return std::string("bad copied reference");
                repoint(ref, Handle{v[0].get<uint32_t>(), v[1].get<uint32_t>()});
                return std::string();
            };
            JsonReader reader(fields, resolver, [](const std::string& e) { LogError("Instantiate: " + e); },
                              std::string(src->TypeName()));
            reader.ReadInto(*dst);
        }
        w->ResumeActivation();
        return root;
    }

private:
    static GameObject* CopyTree(GameObject* src, Transform* parent, std::unordered_map<Object*, Object*>& map,
                                std::vector<std::pair<Component*, Component*>>& pairs) {
        // Parents are made before their children, so t exists when the recursion at the end needs
        // it as the parent.
        GameObject* go = GameObject::CreateInactive(src->name());
        go->setTag(src->tag());
        go->setLayer(src->layer());
        go->activeSelf_ = src->activeSelf();
        Transform* st = src->transform();
        Transform* t = go->transform();
        t->setLocalPosition(st->localPosition());
        t->setLocalRotation(st->localRotation());
        t->setLocalScale(st->localScale());
        if (parent) t->SetParent(parent, false);
        map[src] = go;
        map[st] = t;
        for (auto& c : src->components()) {
            // The new object already has its Transform, filled and mapped above; going on here
            // would add a second one.
            if (c.get() == st) continue;
            const ComponentType* type = TypeRegistry::Find(c->TypeName());
            // A skipped component is in neither map nor pairs, so a reference to it in the copy
            // keeps pointing at the original's component.
            if (!type) {
                LogError(std::string("Instantiate: component type '") + c->TypeName() + "' is not registered");
                continue;
            }
            auto copy = type->create();
            copy->enabled_ = c->enabled();
            Component* dst = go->AttachComponent(std::move(copy));
            map[c.get()] = dst;
            pairs.push_back({c.get(), dst});
        }
        for (Transform* child : st->children()) CopyTree(child->gameObject(), t, map, pairs);
        return go;
    }
};

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        LogError("Instantiate: the object to copy is null");
        return nullptr;
    }
    // Copied with no parent even when one is given. If parent lies inside the original, the walk
    // over the children therefore doesn't meet the copies it is making.
    GameObject* go = Instantiator::Copy(original, nullptr);
    if (parent) {
        Transform* t = go->transform();
        // Copy carried over local values only. To keep the world pose, the copy first takes the
        // original's while still at the root, and SetParent then preserves it. Otherwise the local
        // values are reused under the new parent.
        if (worldPositionStays) {
            t->setPosition(original->transform()->position());
            t->setRotation(original->transform()->rotation());
        }
        t->SetParent(parent, worldPositionStays);
    } else if (Transform* op = original->transform()->parent()) {
        // Without a parent the copy sits at the root where the original is in the world.
        (void)op;
        // For an original at local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0),
        // the bare local value would put the copy at 1 instead of 11.
        go->transform()->setPosition(original->transform()->position());
        go->transform()->setRotation(original->transform()->rotation());
    }
    go->RefreshActivation();
    return go;
}

GameObject* Instantiate(GameObject* original) { return Instantiate(original, nullptr, false); }

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!original) {
        LogError("Instantiate: the object to copy is null");
        return nullptr;
    }
    GameObject* go = Instantiator::Copy(original, nullptr);
    Transform* t = go->transform();
    if (parent) t->SetParent(parent, false);
    // The pose is in world space, so it is set after parenting; set before, the parent's own
    // transform would be added on top of it.
    t->setPosition(position);
    t->setRotation(rotation);
    go->RefreshActivation();
    return go;
}

}  // namespace engine

/*
 * Builds a scene's game objects from a JSON document and returns a count of errors; a bad entry is
 * reported and the rest is still built. Build suspends activation, creates the objects depth first
 * and queues their references, since these may name objects that come later. Each prefab instance
 * is built in a FileScope of its own, resolved before the instance gets its overrides. At the end
 * the file's references are set, the hook runs, the roots join the scene and activation resumes.
 */
#include "platform/scene_loader.h"

#include <map>
#include <memory>
#include <set>

#include "platform/game_object.h"
#include "platform/json_guard.h"
#include "platform/json_reflect.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene_manager.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace engine {
using nlohmann::json;

namespace {

// A reference met while reading fields. ref points into the component being filled, so that
// component must still exist when ResolveRefs runs.
struct PendingRef {
    RefBase* ref;
    json value;
    const RefType* type;
    std::string context;
};

// One file's objects: references resolve among them.
struct FileScope {
    std::string file;
    // Keyed without the '#'. When an id is used twice in one file, the later object takes it.
    std::map<std::string, GameObject*> ids;
    std::vector<GameObject*> roots;
    std::vector<PendingRef> refs;
};

struct BuildState {
    int sceneHandle = 0;
    int errors = 0;
    // A null entry marks a prefab that could not be read, so the failure is counted once per build
    // however often the prefab is used.
    std::map<std::string, std::shared_ptr<json>> prefabCache;
    int prefabDepth = 0;
    void Error(const std::string& line) {
        ++errors;
        LogError(line);
    }
};

// Keys an object may have; others are reported, which catches misspellings. BuildObject also
// refuses "overrides", which has a meaning only beside "prefab".
const std::set<std::string> kObjectKeys = {"name", "id", "tag", "layer", "active", "position", "rotation",
                                           "scale", "components", "children", "prefab", "overrides"};

std::string ObjPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

GameObject* NewObject(const std::string& name, Transform* parent, int sceneHandle, FileScope& scope) {
    GameObject* go = GameObject::CreateInactive(name);  // registered, no life cycle yet
    // Kept off the root list until Build attaches the finished roots to the scene; children hang
    // from their parent instead.
    World::Current()->scenes().DetachRoot(go);
    go->SetActive(true);  // activation is suspended while building
    go->transform()->SetParent(parent, false);
    if (!parent) {
        scope.roots.push_back(go);
    }
    return go;
}

// Runs once the scope's objects exist, so their order in the file does not matter. A reference
// that cannot be resolved is reported and left as it was.
void ResolveRefs(FileScope& scope, BuildState& st) {
    for (auto& p : scope.refs) {
        GameObject* target = nullptr;
        if (!p.value.is_string()) {
            st.Error(p.context + ": a reference must be \"#id\" or a path of object names");
            continue;
        }
        std::string s = p.value.get<std::string>();
        if (!s.empty() && s[0] == '#') {
            auto it = scope.ids.find(s.substr(1));
            if (it != scope.ids.end()) target = it->second;
        } else {
            // "Shop/Counter" gives first = "Shop" and a search for "Counter" below that root.
            // Without a slash, substr(0, npos) is the whole string and the root itself is the
            // target.
            size_t slash = s.find('/');
            std::string first = s.substr(0, slash);
            for (GameObject* r : scope.roots) {
                if (r->name() != first) continue;
                if (slash == std::string::npos) target = r;
                else if (Transform* t = r->transform()->Find(s.substr(slash + 1))) target = t->gameObject();
                // Roots may share a name: when this one has no such child, the search goes on to
                // the next.
                if (target) break;
            }
        }
        if (!target) {
            st.Error(p.context + ": no object '" + s + "' in " + scope.file);
            continue;
        }
        Object* o = p.type->fromGameObject(target);
        if (!o) {
            st.Error(p.context + ": object '" + s + "' has no " + p.type->name);
            continue;
        }
        p.ref->Set(o);
    }
    scope.refs.clear();
}

void ReadFields(Component& c, const json& spec, FileScope& scope, BuildState& st, const std::string& context,
                std::initializer_list<const char*> ignore) {
    // Components are filled while later objects are still unbuilt, so references are only queued
    // here and set by ResolveRefs.
    JsonReader::RefResolver resolver = [&scope, context](RefBase& ref, const json& v, const RefType& type) {
        scope.refs.push_back({&ref, v, &type, context});
        return std::string();
    };
    JsonReader reader(spec, resolver, [&st](const std::string& e) { st.Error(e); }, context);
    reader.ReadInto(c, ignore);
}

// Absent keys leave the transform alone. A prefab's root comes here twice, first with the prefab's
// values and then with the instance's: a prefab at [1, 0, 0] placed with only a "scale" keeps its
// position. A malformed value is reported and changes nothing.
void ApplyTransform(GameObject* go, const json& spec, BuildState& st, const std::string& ctx) {
    Transform* t = go->transform();
    if (auto it = spec.find("position"); it != spec.end()) {
        Vector3 p;
        if (JsonToVector3(*it, p)) t->setLocalPosition(p);
        else st.Error(ctx + ": 'position' must be [x, y, z]");
    }
    if (auto it = spec.find("rotation"); it != spec.end()) {
        Quaternion q;
        if (JsonToQuaternion(*it, q)) t->setLocalRotation(q);
        else st.Error(ctx + ": 'rotation' must be Euler degrees [x, y, z] or [x, y, z, w]");
    }
    if (auto it = spec.find("scale"); it != spec.end()) {
        Vector3 s;
        if (JsonToVector3(*it, s)) t->setLocalScale(s);
        else st.Error(ctx + ": 'scale' must be [x, y, z]");
    }
}

void ApplyHeader(GameObject* go, const json& spec, BuildState& st, const std::string& ctx) {
    if (auto it = spec.find("tag"); it != spec.end()) {
        if (it->is_string()) go->setTag(it->get<std::string>());
        else st.Error(ctx + ": 'tag' must be a string");
    }
    if (auto it = spec.find("layer"); it != spec.end()) {
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() <= 31) go->setLayer(it->get<int>());
        else st.Error(ctx + ": 'layer' must be a whole number from 0 to 31");
    }
    if (auto it = spec.find("active"); it != spec.end()) {
        if (it->is_boolean()) go->SetActive(it->get<bool>());
        else st.Error(ctx + ": 'active' must be true or false");
    }
    ApplyTransform(go, spec, st, ctx);
}

GameObject* BuildObject(const json& spec, Transform* parent, FileScope& scope, BuildState& st,
                        const std::string& parentPath);

std::shared_ptr<json> LoadPrefab(const std::string& name, BuildState& st, const std::string& ctx) {
    auto it = st.prefabCache.find(name);
    if (it != st.prefabCache.end()) return it->second;
    auto doc = std::make_shared<json>();
    if (!SceneLoader::ReadDocument("prefabs/" + name + ".json", *doc)) {
        st.Error(ctx + ": prefab '" + name + "' could not be read");
        doc.reset();
    }
    st.prefabCache[name] = doc;
    return doc;
}

GameObject* BuildPrefabInstance(const json& spec, Transform* parent, FileScope& scope, BuildState& st,
                                const std::string& parentPath) {
    std::string prefabName = spec["prefab"].is_string() ? spec["prefab"].get<std::string>() : "";
    std::string name = spec.contains("name") && spec["name"].is_string() ? spec["name"].get<std::string>() : prefabName;
    std::string path = ObjPath(parentPath, name);
    std::string ctx = scope.file + ": object '" + path + "'";
    if (prefabName.empty()) {
        st.Error(ctx + ": 'prefab' must name a file of prefabs/");
        return nullptr;
    }
    // Ends a prefab that contains itself. Depths 0 to 16 are built, so 17 instances can nest and
    // the 18th is refused.
    if (st.prefabDepth > 16) {
        st.Error(ctx + ": prefabs nested too deep (a prefab that contains itself?)");
        return nullptr;
    }
    auto doc = LoadPrefab(prefabName, st, ctx);
    if (!doc) return nullptr;
    // The prefab's ids stay in this scope, so two instances of one prefab do not clash; the outer
    // file knows only the id given to the instance.
    FileScope inner;
    inner.file = "prefabs/" + prefabName + ".json";
    ++st.prefabDepth;
    // The empty parent path makes messages from inside the prefab start at its own root, matching
    // the file name they carry.
    GameObject* go = BuildObject(*doc, parent, inner, st, "");
    --st.prefabDepth;
    if (!go) return nullptr;
    // Must happen before the return, where inner and its queue end. It also precedes the
    // overrides, whose references are set later and so replace the prefab's own.
    ResolveRefs(inner, st);
    go->setName(name);
    // A root instance was listed in inner.roots only, but Build attaches the roots of the outer
    // scope.
    if (!parent) scope.roots.push_back(go);
    if (auto it = spec.find("id"); it != spec.end() && it->is_string()) scope.ids[it->get<std::string>()] = go;
    ApplyHeader(go, spec, st, ctx);
    if (auto it = spec.find("overrides"); it != spec.end()) {
        if (!it->is_object()) {
            st.Error(ctx + ": 'overrides' must be an object");
        } else {
            for (auto& [key, fields] : it->items()) {
                std::string childPath, type = key;
                // The part after the last colon is the component type: "Door/Handle:Light" gives
                // child "Door/Handle" and type "Light", while "Light" alone means the prefab's
                // root. Splitting at the last colon lets object names contain one.
                if (auto colon = key.rfind(':'); colon != std::string::npos) {
                    childPath = key.substr(0, colon);
                    type = key.substr(colon + 1);
                }
                GameObject* target = go;
                if (!childPath.empty()) {
                    Transform* t = go->transform()->Find(childPath);
                    target = t ? t->gameObject() : nullptr;
                }
                std::string octx = ctx + ": override '" + key + "'";
                if (!target) {
                    st.Error(octx + ": no child '" + childPath + "' in the prefab");
                    continue;
                }
                Component* comp = nullptr;
                for (auto& c : target->components())
                    if (type == c->TypeName()) {
                        comp = c.get();
                        break;
                    }
                if (!comp) {
                    st.Error(octx + ": no " + type + " on that object");
                    continue;
                }
                if (!fields.is_object()) {
                    st.Error(octx + ": must be an object of fields");
                    continue;
                }
                if (auto e = fields.find("enabled"); e != fields.end() && e->is_boolean()) comp->setEnabled(e->get<bool>());
                // Given the outer scope, so a reference in an override names objects of the file
                // that places the prefab.
                ReadFields(*comp, fields, scope, st, octx, {"enabled"});
            }
        }
    }
    // Added after the overrides, so an override key can match only children that come from the
    // prefab itself.
    if (auto it = spec.find("children"); it != spec.end() && it->is_array())
        for (auto& c : *it) BuildObject(c, go->transform(), scope, st, path);
    for (auto& [k, v] : spec.items())
        if (!kObjectKeys.count(k)) st.Error(ctx + ": unknown key '" + k + "'");
    return go;
}

GameObject* BuildObject(const json& spec, Transform* parent, FileScope& scope, BuildState& st,
                        const std::string& parentPath) {
    if (!spec.is_object()) {
        st.Error(scope.file + ": under '" + parentPath + "': an object must be a JSON object");
        return nullptr;
    }
    if (spec.contains("prefab")) return BuildPrefabInstance(spec, parent, scope, st, parentPath);
    std::string name = "GameObject";
    if (auto it = spec.find("name"); it != spec.end() && it->is_string()) name = it->get<std::string>();
    std::string path = ObjPath(parentPath, name);
    std::string ctx = scope.file + ": object '" + path + "'";
    for (auto& [k, v] : spec.items())
        if (!kObjectKeys.count(k) || k == "overrides") st.Error(ctx + ": unknown key '" + k + "'");
    GameObject* go = NewObject(name, parent, st.sceneHandle, scope);
    if (auto it = spec.find("id"); it != spec.end()) {
        if (it->is_string()) scope.ids[it->get<std::string>()] = go;
        else st.Error(ctx + ": 'id' must be a string");
    }
    ApplyHeader(go, spec, st, ctx);
    if (auto it = spec.find("components"); it != spec.end()) {
        if (!it->is_array()) st.Error(ctx + ": 'components' must be a list");
        else
            for (auto& cs : *it) {
                // A bad entry costs just that component: the object, its other components and its
                // children are still built.
                if (!cs.is_object() || !cs.contains("type") || !cs["type"].is_string()) {
                    st.Error(ctx + ": every component needs a \"type\"");
                    continue;
                }
                std::string type = cs["type"].get<std::string>();
                const ComponentType* t = TypeRegistry::Find(type);
                if (!t) {
                    st.Error(ctx + ": unknown component type '" + type + "'");
                    continue;
                }
                Component* c = go->AttachComponent(t->create());
                if (auto e = cs.find("enabled"); e != cs.end()) {
                    if (e->is_boolean()) c->setEnabled(e->get<bool>());
                    else st.Error(ctx + ": " + type + ": 'enabled' must be true or false");
                }
                // "type" and "enabled" are handled above and are not fields of the component, so
                // the reader is told to ignore them.
                ReadFields(*c, cs, scope, st, ctx + ": " + type, {"type", "enabled"});
            }
    }
    if (auto it = spec.find("children"); it != spec.end()) {
        if (!it->is_array()) st.Error(ctx + ": 'children' must be a list");
        else
            for (auto& c : *it) BuildObject(c, go->transform(), scope, st, path);
    }
    return go;
}

}  // namespace

// A missing file returns false without a log line, leaving the report to the caller; malformed
// JSON is logged here, where the parser's message is at hand. out is written only on success.
bool SceneLoader::ReadDocument(std::string_view resourcePath, json& out) {
    auto text = Resources::LoadText(resourcePath);
    if (!text) return false;
    std::string err;
    auto doc = ParseJsonGuarded(*text, kDefaultJsonMaxDepth, &err);
    if (!doc) {
        LogError(std::string(resourcePath) + ": " + err);
        return false;
    }
    out = std::move(*doc);
    return true;
}

namespace {
SceneLoader::BuiltHook& TheBuiltHook() {
    static SceneLoader::BuiltHook hook;
    return hook;
}
}  // namespace

// There is a single hook: a new one replaces the last, and an empty one turns it off.
void SceneLoader::SetBuiltHook(BuiltHook hook) { TheBuiltHook() = std::move(hook); }

int SceneLoader::Build(const json& doc, const std::string& fileName, int sceneHandle) {
    BuildState st;
    st.sceneHandle = sceneHandle;
    FileScope scope;
    scope.file = fileName;
    World* w = World::Current();
    SceneManager& sm = w->scenes();
    // Checked before activation is suspended, so this early return leaves nothing to resume.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        st.Error(fileName + ": a scene file needs a list \"objects\"");
        return st.errors;
    }
    for (auto& [k, v] : doc.items())
        if (k != "objects") st.Error(fileName + ": unknown key '" + k + "'");
    w->SuspendActivation();
    for (auto& o : doc["objects"]) BuildObject(o, nullptr, scope, st, "");
    ResolveRefs(scope, st);
    // The hook sees the objects with their references handled, but before the roots are in the
    // scene and before activation resumes.
    if (const BuiltHook& hook = TheBuiltHook()) hook(fileName, scope.roots);
    for (GameObject* r : scope.roots) {
        r->SetSceneHandleTree(sceneHandle);
        sm.AttachRoot(r, sceneHandle);
    }
    // Comes last, so that activation finds the objects built, the references handled and the roots
    // attached.
    w->ResumeActivation();
    return st.errors;
}

}  // namespace engine

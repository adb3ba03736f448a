/*
 * Keeps the scenes of one World and turns load and unload requests into built or destroyed
 * objects. Asynchronous requests queue an operation in ops_, which ProcessOperations moves from
 * stage to stage until Activate or UnloadNow does the work; LoadScene and LoadSceneFromText skip
 * the queue and hand Activate an operation of their own. A Scene is looked up by handle at each
 * query, so it may outlive its SceneData. Handles count up from 1 and are not reused, which leaves
 * 0 to mean no scene in active_ and defaultScene_.
 */
#include "platform/scene_manager.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/json_guard.h"
#include "platform/scene_loader.h"
#include "platform/world.h"

namespace engine {
using nlohmann::json;

// ---------------------------------------------------------------- Scene

static SceneManager* SM() {
    // Null without a current World. The Scene queries below test for that and give empty answers;
    // the static facades use the result directly and so need a current World.
    World* w = World::Current();
    return w ? &w->scenes() : nullptr;
}

bool Scene::IsValid() const { return SM() && SM()->Find(handle_) != nullptr; }
bool Scene::isLoaded() const {
    const SceneData* d = SM() ? SM()->Find(handle_) : nullptr;
    return d && d->loaded;
}
std::string Scene::name() const {
    const SceneData* d = SM() ? SM()->Find(handle_) : nullptr;
    return d ? d->name : (handle_ == kDontDestroySceneHandle ? "DontDestroyOnLoad" : "");
}
std::string Scene::path() const {
    const SceneData* d = SM() ? SM()->Find(handle_) : nullptr;
    return d ? d->path : "";
}
int Scene::rootCount() const {
    const SceneData* d = SM() ? SM()->Find(handle_) : nullptr;
    return d ? static_cast<int>(d->roots.size()) : 0;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    const SceneData* d = SM() ? SM()->Find(handle_) : nullptr;
    return d ? d->roots : std::vector<GameObject*>{};
}

Until AsyncOperation::ToUntil() const {
    // The condition holds a plain pointer to the operation, which must stay alive while something
    // waits on it.
    return Until{[this] { return done_; }};
}

// ---------------------------------------------------------------- manager

SceneManager::SceneManager(World& world) : world_(world) {}
SceneManager::~SceneManager() = default;

SceneData* SceneManager::Find(int handle) {
    for (auto& s : scenes_)
        if (s->handle == handle) return s.get();
    return nullptr;
}
const SceneData* SceneManager::Find(int handle) const {
    for (auto& s : scenes_)
        if (s->handle == handle) return s.get();
    return nullptr;
}

std::vector<SceneData*> SceneManager::LoadedScenes() {
    std::vector<SceneData*> out;
    for (auto& s : scenes_)
        if (s->loaded) out.push_back(s.get());
    return out;
}

// Lists the scene as not yet loaded; callers set the flag once its content is ready. SceneData
// sits behind a unique_ptr, so pointers from Find survive growth of scenes_ and die when that
// scene is erased.
int SceneManager::NewScene(std::string_view name, std::string path) {
    auto d = std::make_unique<SceneData>();
    d->handle = nextHandle_++;
    d->name = std::string(name);
    d->path = std::move(path);
    int h = d->handle;
    scenes_.push_back(std::move(d));
    return h;
}

int SceneManager::EnsureDefaultScene() {
    if (defaultScene_ && Find(defaultScene_)) return defaultScene_;
    defaultScene_ = NewScene("Untitled", "");
    Find(defaultScene_)->loaded = true;
    if (!active_) active_ = defaultScene_;
    return defaultScene_;
}

void SceneManager::AttachRoot(GameObject* go, int handle) {
    if (SceneData* d = Find(handle)) {
        if (std::find(d->roots.begin(), d->roots.end(), go) == d->roots.end()) d->roots.push_back(go);
    }
}

// Searches the scenes for the object instead of using its scene handle; an unlisted object is left
// alone.
void SceneManager::DetachRoot(GameObject* go) {
    for (auto& s : scenes_) {
        auto it = std::find(s->roots.begin(), s->roots.end(), go);
        if (it != s->roots.end()) {
            s->roots.erase(it);
            return;
        }
    }
}

// The file is not looked at yet: a missing or malformed one shows up in ProcessOperations as stage
// Failed.
std::shared_ptr<AsyncOperation> SceneManager::StartLoad(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->kind_ = AsyncOperation::Kind::Load;
    op->sceneName_ = std::string(name);
    op->mode_ = mode;
    ops_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::StartUnload(int handle, std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->kind_ = AsyncOperation::Kind::Unload;
    op->sceneName_ = std::string(name);
    op->sceneHandle_ = handle;
    if (!Find(handle)) {
        LogError("UnloadSceneAsync: scene '" + std::string(name) + "' is not loaded");
        op->stage_ = AsyncOperation::Stage::Failed;
        return op;
    }
    ops_.push_back(op);
    return op;
}

bool SceneManager::HasOperationsUnderWay() const {
    return std::any_of(ops_.begin(), ops_.end(), [](const auto& op) {
        return op->stage_ == AsyncOperation::Stage::Pending ||
               (op->stage_ == AsyncOperation::Stage::Ready && op->allowSceneActivation);
    });
}

void SceneManager::ProcessOperations() {
    // Operations started while processing wait for the next frame.
    auto ops = ops_;
    // One pass moves an operation by one stage. A load needs at least two calls, one to parse the
    // file and a later one to activate it, while an unload finishes in its first. The copy also
    // keeps the iterators valid when Activate or UnloadNow runs code that queues more operations.
    for (auto& op : ops) {
        if (op->stage_ == AsyncOperation::Stage::Pending && op->kind_ == AsyncOperation::Kind::Unload) {
            UnloadNow(op->sceneHandle_);
            op->progress_ = 1;
            op->done_ = true;
            op->stage_ = AsyncOperation::Stage::Done;
        } else if (op->stage_ == AsyncOperation::Stage::Pending) {
            auto doc = std::make_shared<json>();
            std::string path = "scenes/" + op->sceneName_ + ".json";
            if (!Resources::Exists(path)) {
                LogError("Scene '" + op->sceneName_ + "' couldn't be loaded: there is no " + path +
                         " in the resources (" + Resources::Root() + ")");
                op->stage_ = AsyncOperation::Stage::Failed;
                continue;
            }
            if (!SceneLoader::ReadDocument(path, *doc)) {
                op->stage_ = AsyncOperation::Stage::Failed;
                continue;
            }
            op->parsed_ = doc;
            op->progress_ = 0.9f;
            op->stage_ = AsyncOperation::Stage::Ready;
        } else if (op->stage_ == AsyncOperation::Stage::Ready && op->allowSceneActivation) {
            Activate(*op);
        }
    }
    ops_.erase(std::remove_if(ops_.begin(), ops_.end(),
                              [](auto& o) {
                                  return o->stage_ == AsyncOperation::Stage::Done ||
                                         o->stage_ == AsyncOperation::Stage::Failed;
                              }),
               ops_.end());
}

// parsed_ must hold a json, as the cast from void is unchecked. The order matters: old scenes go,
// objects are built, the manager's state is settled, listeners are told, and then the objects are
// activated, so their code already finds this scene loaded.
Scene SceneManager::Activate(AsyncOperation& op) {
    if (op.mode_ == LoadSceneMode::Single) {
        // UnloadNow erases from scenes_, so the handles are copied first. This comes before
        // NewScene, or the new scene would be unloaded too.
        std::vector<int> handles;
        for (auto& s : scenes_) handles.push_back(s->handle);
        for (int h : handles) UnloadNow(h);
    }
    int handle = NewScene(op.sceneName_, "scenes/" + op.sceneName_ + ".json");
    SceneData* d = Find(handle);
    auto* doc = static_cast<json*>(op.parsed_.get());
    // Errors in the document do not stop the activation. The loaded flag is set afterwards, so
    // LoadedScenes leaves the scene out during the build.
    SceneLoader::Build(*doc, d->path, handle);
    op.parsed_.reset();
    d->loaded = true;
    // The first real scene replaces an empty default scene.
    if (defaultScene_ && defaultScene_ != handle) {
        SceneData* def = Find(defaultScene_);
        // A default scene that has roots stays beside the new one. Clearing active_ lets the check
        // after this block choose the new scene: with empty default scene 1 active and scene 2
        // loaded additively, active_ goes from 1 to 0 to 2.
        if (def && def->roots.empty()) {
            scenes_.erase(std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->handle == defaultScene_; }));
            if (active_ == defaultScene_) active_ = 0;
            defaultScene_ = 0;
        }
    }
    if (!active_ || op.mode_ == LoadSceneMode::Single) active_ = handle;
    op.sceneHandle_ = handle;
    op.progress_ = 1;
    op.done_ = true;
    op.stage_ = AsyncOperation::Stage::Done;
    // Listeners hear of the scene before its objects are activated. The scene is then looked up
    // again and its roots copied, because code run from here on may unload it or change its root
    // list.
    world_.NotifySceneLoaded(Scene(handle));
    // Awake/OnEnable of every active object before any Start.
    for (GameObject* r : std::vector<GameObject*>(Find(handle) ? Find(handle)->roots : std::vector<GameObject*>{}))
        if (Object::Resolve(r->handle()) == r) r->RefreshActivation();
    return Scene(handle);
}

void SceneManager::UnloadNow(int handle) {
    SceneData* d = Find(handle);
    if (!d) return;
    // Listeners are told first, while the scene's objects still exist.
    world_.NotifySceneUnloading(Scene(handle));
    // Destroying one root can change d->roots or take other roots with it, so the handles are
    // gathered first, and one that no longer resolves is skipped.
    std::vector<Handle> roots;
    for (GameObject* r : d->roots) roots.push_back(r->handle());
    for (Handle h : roots)
        if (auto* go = static_cast<GameObject*>(Object::Resolve(h))) world_.DestroyImmediate(go);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->handle == handle; });
    if (it != scenes_.end()) scenes_.erase(it);
    if (defaultScene_ == handle) defaultScene_ = 0;
    if (active_ == handle) {
        // The first loaded scene in the list takes over: with 1, 2 and 3 loaded and 2 active,
        // unloading 2 makes 1 active. With none left, active_ stays 0.
        active_ = 0;
        for (auto& s : scenes_)
            if (s->loaded) {
                active_ = s->handle;
                break;
            }
    }
}

// ---------------------------------------------------------------- facades

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return SM()->StartLoad(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    SceneManager* sm = SM();
    for (auto& s : sm->scenes_)
        if (s->name == name) return sm->StartUnload(s->handle, name);
    // No scene has handle 0, so StartUnload logs the error and returns a failed operation.
    return sm->StartUnload(0, name);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    return SM()->StartUnload(scene.handle(), scene.name());
}

Scene SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    SceneManager* sm = SM();
    // This local operation is not queued; it carries the arguments to Activate. The document is
    // read before Activate unloads anything, so a failed read leaves the current scenes as they
    // were.
    AsyncOperation op;
    op.sceneName_ = std::string(name);
    op.mode_ = mode;
    std::string path = "scenes/" + op.sceneName_ + ".json";
    auto doc = std::make_shared<json>();
    if (!Resources::Exists(path)) {
        LogError("Scene '" + op.sceneName_ + "' couldn't be loaded: there is no " + path + " in the resources (" +
                 Resources::Root() + ")");
        return Scene();
    }
    if (!SceneLoader::ReadDocument(path, *doc)) return Scene();
    op.parsed_ = doc;
    return sm->Activate(op);
}

Scene SceneManager::LoadSceneFromText(std::string_view name, std::string_view text, std::string_view sourceName,
                                      LoadSceneMode mode) {
    SceneManager* sm = SM();
    std::string err;
    auto doc = ParseJsonGuarded(text, kDefaultJsonMaxDepth, &err);
    if (!doc) {
        LogError(std::string(sourceName) + ": " + err);
        return Scene();
    }
    AsyncOperation op;
    op.sceneName_ = std::string(name);
    op.mode_ = mode;
    op.parsed_ = std::make_shared<json>(std::move(*doc));
    Scene s = sm->Activate(op);
    // Activate set the path from the scene name, so the given source replaces it here. The lookup
    // is repeated because code run during activation may have unloaded the scene.
    if (SceneData* d = sm->Find(s.handle())) d->path = std::string(sourceName);
    return s;
}

Scene SceneManager::GetActiveScene() { return Scene(SM()->active_); }

bool SceneManager::SetActiveScene(Scene scene) {
    SceneManager* sm = SM();
    SceneData* d = sm->Find(scene.handle());
    if (!d || !d->loaded) {
        LogError("SetActiveScene: scene '" + scene.name() + "' is not loaded");
        return false;
    }
    sm->active_ = scene.handle();
    return true;
}

int SceneManager::sceneCount() { return static_cast<int>(SM()->LoadedScenes().size()); }

Scene SceneManager::GetSceneAt(int index) {
    // The index counts loaded scenes, in step with sceneCount, and not positions in scenes_.
    auto loaded = SM()->LoadedScenes();
    return index >= 0 && index < static_cast<int>(loaded.size()) ? Scene(loaded[index]->handle) : Scene();
}

// Gives the first match in list order, loaded or not; nothing makes names unique.
Scene SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : SM()->scenes_)
        if (s->name == name) return Scene(s->handle);
    return Scene();
}

Scene SceneManager::CreateScene(std::string_view name) {
    SceneManager* sm = SM();
    int h = sm->NewScene(name, "");
    sm->Find(h)->loaded = true;
    if (!sm->active_) sm->active_ = h;
    return Scene(h);
}

bool SceneManager::SceneExists(std::string_view name) {
    // An empty name would ask for "scenes/.json", so it is refused first. The file's content is
    // not checked.
    return !name.empty() && Resources::Exists("scenes/" + std::string(name) + ".json");
}

}  // namespace engine

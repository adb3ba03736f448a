// SceneManager: loading and unloading scenes by name (assets/scenes/NAME.json).
//
// A load runs over frames: the file is read and checked (progress 0.9), then,
// once allowSceneActivation is set, brought in at step 2 of a frame: objects
// are built, active ones get Awake/OnEnable, progress becomes 1 and isDone.
// An unknown name logs an error and gives an operation that never completes.
// Objects kept across scene changes belong to no scene and survive unloads.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine.h"
#include "platform/scene.h"

namespace engine {

class World;
class GameObject;
struct SceneData;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Until ToUntil() const;  // co_await op;

private:
    friend class SceneManager;
    enum class Kind { Load, Unload } kind_ = Kind::Load;
    enum class Stage { Pending, Ready, Done, Failed } stage_ = Stage::Pending;
    std::string sceneName_;
    LoadSceneMode mode_ = LoadSceneMode::Additive;
    int sceneHandle_ = 0;
    float progress_ = 0;
    bool done_ = false;
    std::shared_ptr<void> parsed_;  // the checked scene document
};

struct SceneData {
    int handle = 0;
    std::string name;
    std::string path;
    bool loaded = false;
    std::vector<GameObject*> roots;
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    // Static facades over the current World's scene manager.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                         LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    // Loads at once (tools and tests); returns an invalid Scene on failure.
    static Scene LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds a scene from a JSON text (tests); `sourceName` names it in errors.
    static Scene LoadSceneFromText(std::string_view name, std::string_view json, std::string_view sourceName,
                                   LoadSceneMode mode = LoadSceneMode::Additive);
    // Whether a scene of that name can be loaded (its file is in the resources).
    static bool SceneExists(std::string_view name);
    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
    static Scene CreateScene(std::string_view name);

    // Per-world API.
    SceneData* Find(int handle);
    const SceneData* Find(int handle) const;
    std::vector<SceneData*> LoadedScenes();
    int activeHandle() const { return active_; }
    int EnsureDefaultScene();  // where objects go when no scene is loaded
    void ProcessOperations();   // frame step 2
    void AttachRoot(GameObject* go, int handle);
    void DetachRoot(GameObject* go);
    bool HasPendingOperations() const { return !ops_.empty(); }
    // Whether an operation will move on at the next frame by itself (a load
    // held back by allowSceneActivation = false does not).
    bool HasOperationsUnderWay() const;

private:
    std::shared_ptr<AsyncOperation> StartLoad(std::string_view name, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> StartUnload(int handle, std::string_view name);
    Scene Activate(AsyncOperation& op);
    void UnloadNow(int handle);
    int NewScene(std::string_view name, std::string path);

    World& world_;
    std::vector<std::unique_ptr<SceneData>> scenes_;  // in load order
    int nextHandle_ = 1;
    int active_ = 0;
    int defaultScene_ = 0;
    std::vector<std::shared_ptr<AsyncOperation>> ops_;
};

}  // namespace engine

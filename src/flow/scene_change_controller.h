// SceneChangeController: replaces every loaded scene by a list of scenes
// behind the loading screen ("GameLoading", with a ChangeSceneLoading).
//
// One change at a time, run as one routine over many frames: bring up the
// loading scene, unload everything else, load the new scenes additively,
// activate them (the first becomes active), let the loading screen close,
// unload it and call back. Callbacks that throw are logged; the change goes on.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/component_singleton.h"
#include "platform/engine.h"

class ChangeSceneLoading;

// One pending scene operation of a change.
struct LoadingData {
    std::string m_sceneName;
    engine::Scene m_scene;
    std::shared_ptr<engine::AsyncOperation> m_async;
};

class SceneChangeController : public ComponentSingleton<SceneChangeController> {
    ENGINE_COMPONENT(SceneChangeController)

    std::string m_loadingSceneName = "GameLoading";
    std::function<void()> m_loadSceneMidAction;          // kept after use
    std::function<void()> m_loadSceneFinish;             // cleared after use
    std::function<engine::Routine()> m_asyncLoadSceneFinish;  // cleared after use
    std::function<void()> m_finish;                      // cleared after use

    void Reflect(engine::Reflector& r) override { r.Field("m_loadingSceneName", m_loadingSceneName); }

    // Starts the change and returns at once. The first name becomes the active scene.
    void StartChange(std::vector<std::string> sceneNames);
    bool IsChanging() const { return m_change.IsRunning(); }
    // While a change runs, frames follow each other at once: the loading
    // screen goes sooner and nothing moves behind it.
    void Update() override;

private:
    engine::Routine ChangeRoutine(std::vector<std::string> sceneNames);
    engine::RoutineHandle m_change;
};

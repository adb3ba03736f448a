/*
 * Checks that the wanted scenes exist, then swaps them in through one coroutine that suspends
 * between steps and polls the engine's operations and the loading screen's state. StartChange
 * refuses before any scene is touched; ChangeRoutine does the rest, using LoadingData records
 * first for the unloads and then for the loads. The callbacks are shared members set by the
 * requester beforehand, so it must check IsChanging first or it would overwrite those of the
 * running change.
 */
#include "flow/scene_change_controller.h"

#include <algorithm>

#include "flow/change_scene_loading.h"
#include "flow/game_halt.h"
#include "foundation/debugger.h"

ENGINE_REGISTER_COMPONENT(SceneChangeController);

using engine::NextFrame;
using engine::SceneManager;
using engine::Until;
using KX::Debugger;

void SceneChangeController::Update() {
    if (IsChanging()) engine::Application::HurryNextFrame();
}

void SceneChangeController::StartChange(std::vector<std::string> sceneNames) {
    // A scene that is not in the build would hold the loading screen for ever:
    // the change is refused and the current scene stays.
    std::vector<std::string> needed = sceneNames;
    // The loading scene is checked along with the requested ones; needed is a copy, so sceneNames
    // stays whole for the move into the routine.
    needed.push_back(m_loadingSceneName);
    for (const std::string& name : needed) {
        if (SceneManager::SceneExists(name)) continue;
        Debugger::LogError("[tobi]场景不存在,不切换场景:{0}", name);
        GameHalt::Report("the scene '" + name + "' is not in the build");
        return;
    }
    m_change = StartRoutine(ChangeRoutine(std::move(sceneNames)));
}

// Calls a requester's callback; whatever it throws is logged with `format` and
// the change goes on, so the loading screen never stays up for ever.
static void CallGuarded(const std::function<void()>& callback, const char* format) {
    try {
        callback();
    } catch (const std::exception& e) {
        Debugger::LogError(format, Debugger::ExceptionFullText(e));
    } catch (...) {
        Debugger::LogError(format, "unknown exception");
    }
}

// True for an empty list, so the unload wait ends at once when only the loading scene is present.
static bool AllDone(const std::vector<LoadingData>& records) {
    return std::all_of(records.begin(), records.end(), [](const LoadingData& d) { return d.m_async->isDone(); });
}

// The names are taken by value because the coroutine outlives the StartChange call and reads them
// after many suspensions.
engine::Routine SceneChangeController::ChangeRoutine(std::vector<std::string> names) {
    Debugger::Log("[tobi]开始切换场景");
    Debugger::Log("[tobi]加载loading场景");
    const std::string loadingName = m_loadingSceneName;
    auto loadingOp = SceneManager::LoadSceneAsync(loadingName, engine::LoadSceneMode::Additive);
    // Activation is held back, so the loop below waits for progress 0.9 rather than for isDone.
    loadingOp->allowSceneActivation = false;
    while (true) {
        Debugger::Log("LoadingScene:progress:{0},isDone:{1},allowSceneActivation:{2}", loadingOp->progress(),
                      loadingOp->isDone(), loadingOp->allowSceneActivation);
        if (loadingOp->progress() >= 0.9f) break;
        co_await NextFrame{};
    }
    loadingOp->allowSceneActivation = true;
    co_await Until{[loadingName] { return SceneManager::GetSceneByName(loadingName).isLoaded(); }};
    SceneManager::SetActiveScene(SceneManager::GetSceneByName(loadingName));

    engine::Ref<ChangeSceneLoading> screen;
    co_await Until{[&screen] {
        screen = engine::FindObjectOfType<ChangeSceneLoading>();
        return static_cast<bool>(screen);
    }};
    screen->StartIn();
    // An empty screen also ends the wait: if the loading object is destroyed, the change goes on
    // without it.
    co_await Until{[&screen] { return !screen || screen->m_loadingSceneState == ELoadingSceneState::Stay; }};

    Debugger::Log("[tobi]卸载资源缓存");
    // Slider values are fixed marks for the stages reached, not measured progress: 0.1 before
    // unloading, 0.2 after it, 0.5 once the new scenes are ready to activate.
    if (screen) screen->SetSliderValue(0.1f);
    Debugger::Log("[tobi]卸载当前场景,场景数量:{0}", SceneManager::sceneCount());
    std::vector<LoadingData> records;
    // Counting down keeps the remaining indexes valid should an unload shorten the list.
    for (int i = SceneManager::sceneCount() - 1; i >= 0; --i) {
        engine::Scene s = SceneManager::GetSceneAt(i);
        if (s.name() == loadingName) continue;
        records.push_back({s.name(), s, SceneManager::UnloadSceneAsync(s)});
    }
    co_await Until{[&records] { return AllDone(records); }};

    if (screen) screen->SetSliderValue(0.2f);
    co_await engine::EndOfFrame{};
    // Runs between the two sets of scenes: the old ones are gone and no new load has begun.
    if (m_loadSceneMidAction) {
        CallGuarded(m_loadSceneMidAction, "[tobi]加载场景中回调报错:{0}");
        co_await engine::EndOfFrame{};
    }

    Debugger::Log("加载新场景:{0}", static_cast<int>(names.size()));
    records.clear();
    for (const std::string& name : names) {
        auto op = SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
        op->allowSceneActivation = false;
        records.push_back({name, SceneManager::GetSceneByName(name), op});
    }
    // No scene is activated until the slowest is ready: with progress 0.9 and 0.4, both keep
    // waiting.
    co_await Until{[&records] {
        return std::all_of(records.begin(), records.end(),
                           [](const LoadingData& d) { return d.m_async->progress() >= 0.9f; });
    }};
    Debugger::Log("[tobi]准备完成场景加载");
    if (screen) screen->SetSliderValue(0.5f);
    for (auto& r : records) r.m_async->allowSceneActivation = true;
    co_await Until{[&records] {
        return std::all_of(records.begin(), records.end(), [](LoadingData& d) {
            if (!d.m_async->isDone()) return false;
            // Looked up again because the handle stored when the load began predates the loaded
            // scene; SetActiveScene below uses this one.
            d.m_scene = SceneManager::GetSceneByName(d.m_sceneName);
            return d.m_scene.isLoaded();
        });
    }};

    if (records.empty()) {
        Debugger::LogError("[tobi]切换场景失败: 没有要加载的场景");
        co_return;
    }
    SceneManager::SetActiveScene(records.front().m_scene);
    Debugger::Log("[tobi]完成新场景加载:{0}", static_cast<int>(names.size()));
    if (screen) screen->SetSliderValue(0.8f);
    co_await Until{[&screen] { return !screen || screen->m_loadingSceneState == ELoadingSceneState::Stay; }};
    if (screen) {
        screen->SetSliderValue(1.0f);
        screen->StartOut();
    }
    if (m_loadSceneFinish) {
        // Moved out and cleared before the call, so a callback that sets a new m_loadSceneFinish
        // does not have it wiped afterwards.
        auto finish = std::move(m_loadSceneFinish);
        m_loadSceneFinish = nullptr;
        CallGuarded(finish, "[tobi]加载场景结束前,回调报错,{0}");
    }
    if (m_asyncLoadSceneFinish) {
        // make must stay alive until the wait below ends, since a coroutine lambda reads its
        // captures from the callable held here.
        auto make = std::move(m_asyncLoadSceneFinish);
        m_asyncLoadSceneFinish = nullptr;
        // Run as a routine of its own: an exception escaping it then ends (and is
        // logged for) that routine only, where awaited as a child it would end the change.
        engine::RoutineHandle finishing;
        CallGuarded([&] { finishing = StartRoutine(make()); }, "[tobi]加载场景结束前,异步回调报错,{0}");
        co_await Until{[&finishing] { return !finishing.IsRunning(); }};
    }
    // The screen has been closing since StartOut, while the callbacks above ran; its scene is
    // unloaded only after OutFinish.
    co_await Until{[&screen] { return !screen || screen->m_loadingSceneState == ELoadingSceneState::OutFinish; }};

    Debugger::Log("[tobi]卸载loading场景");
    auto unload = SceneManager::UnloadSceneAsync(loadingName);
    while (true) {
        Debugger::Log("LoadingScene:progress:{0},isDone:{1}", unload->progress(), unload->isDone());
        if (unload->isDone()) break;
        co_await NextFrame{};
    }
    Debugger::Log("[tobi]切换场景完成");
    if (m_finish) {
        auto finish = std::move(m_finish);
        m_finish = nullptr;
        CallGuarded(finish, "[tobi]加载场景结束,回调报错,{0}");
    }
}

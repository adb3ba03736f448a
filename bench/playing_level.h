// A shipped level in play in a headless host, for the whole-game benchmarks:
// the host's World current, the log quiet, the real assets, seed 1, a game
// controller in the playing state, the level and the game interface loaded.
#pragma once
#include "flow/game_controller.h"
#include "platform/engine.h"
#include "platform/host/headless_host.h"

inline void OpenPlayingLevel(engine::HeadlessHost& host, const char* scene) {
    host.world().MakeCurrent();
    engine::LogStream::SetEcho(false);
    engine::Resources::SetRoot(LAUNDRY_ASSETS_DIR);
    engine::Random::InitState(1);
    engine::GameObject* app = engine::GameObject::Create("_AppObject");
    engine::DontDestroyOnLoad(app);
    app->AddComponent<GameController>()->ChangeState(EGameState::GamePlaying);
    engine::SceneManager::LoadScene(scene);
    engine::SceneManager::LoadScene("GameUI", engine::LoadSceneMode::Additive);
}

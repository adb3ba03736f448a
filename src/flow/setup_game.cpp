/*
 * Runs the start-up steps in a fixed order: the application object is found first, since its
 * absence ends the start, and the level load comes last, after the sprite, analytics and ad calls
 * have been made.
 */
#include "flow/setup_game.h"

#include "flow/game_level_manager.h"
#include "foundation/debugger.h"
#include "foundation/sprite_atlas_resolver.h"
#include "services/advertising.h"
#include "services/analytics_sdk_manager.h"
#include "services/tembla_interface.h"

ENGINE_REGISTER_COMPONENT(SetupGame);

using KX::Debugger;

void SetupGame::Start() {
    m_gameObj = engine::GameObject::Find(m_gameObjName);
    if (!m_gameObj) {
        Debugger::LogError("[Korvo] Game Obj {0} is not exist! Exit this game", m_gameObjName);
        return;
    }
    // Without this the object would be destroyed along with its scene at the next scene change.
    engine::DontDestroyOnLoad(m_gameObj.get());
    engine::Application::setTargetFrameRate(60);
    // The interface's images draw from the game's sprite atlases.
    KX::InstallSpriteAtlasResolver();

    // A null manager skips its own step and the later ones still run.
    if (AnalyticsSDKManager* analytics = AnalyticsSDKManager::Instance()) {
        analytics->SetAccount("", "", "Korvo", "None");
        analytics->GameStart();
    }
    if (Advertising* ads = Advertising::Instance()) ads->Init();
    TemblaInterface::Init();

    if (GameLevelManager* levels = GameLevelManager::Instance()) levels->LoadCurrentLevel();
}

/*
 * Moves the game between its states of play and announces each entry on the event bus, with an
 * analytics report for all but the preparing state. ChangeState only picks the method for a state;
 * the methods can be called directly too, as GameLevelManager does with GamePrepare after a scene
 * change. Analytics and the bus are looked up at each use and skipped when absent, so the state
 * changes even without them.
 */
#include "flow/game_controller.h"

#include "flow/event_manager.h"
#include "flow/game_level_manager.h"
#include "foundation/debugger.h"
#include "services/analytics_sdk_manager.h"

ENGINE_REGISTER_COMPONENT(GameController);

using KX::Debugger;

namespace {

// 0 when no level is set (or the level loader is gone at shutdown).
int CurrentLevelIndex() {
    GameLevelManager* levels = GameLevelManager::Instance();
    return levels ? levels->GetCurLevelIdx() : 0;
}

}  // namespace

void GameController::ChangeState(EGameState state) {
    switch (state) {
        case EGameState::GamePrepare: GamePrepare(); break;
        case EGameState::GamePlaying: GamePlaying(); break;
        case EGameState::GameWin: GameWin(); break;
        case EGameState::GameLose: GameLose(); break;
        case EGameState::Shop: Shop(); break;
        default: break;  // None and anything else: ignored
    }
}

void GameController::GamePrepare() {
    Debugger::LogDebug("[Korvo] GameController.GamePrepare()  游戏准备");
    UpdateState(EGameState::GamePrepare);
    RaiseStateEvent(EGameState::GamePrepare);
}

void GameController::GamePlaying() {
    Debugger::LogDebug("[Korvo] GameController.GamePlaying()  游戏开始");
    UpdateState(EGameState::GamePlaying);
    // Sends the INDEX of the LEVEL row, not the level's ID. Reporting before the event keeps a
    // listener that loads another level from altering the number.
    if (AnalyticsSDKManager* analytics = AnalyticsSDKManager::Instance()) analytics->LevelStart(CurrentLevelIndex());
    RaiseStateEvent(EGameState::GamePlaying);
}

void GameController::GameWin() {
    Debugger::LogDebug("[Korvo] GameController.GameWin()  游戏胜利");
    UpdateState(EGameState::GameWin);
    if (AnalyticsSDKManager* analytics = AnalyticsSDKManager::Instance())
        analytics->LevelComplete(CurrentLevelIndex(), 0);
    RaiseStateEvent(EGameState::GameWin);
}

void GameController::GameLose() {
    Debugger::LogDebug("[Korvo] GameController.GameLose()  游戏失败");
    UpdateState(EGameState::GameLose);
    if (AnalyticsSDKManager* analytics = AnalyticsSDKManager::Instance()) analytics->LevelFail(CurrentLevelIndex());
    RaiseStateEvent(EGameState::GameLose);
}

void GameController::Shop() {
    Debugger::LogDebug("[Korvo] GameController.Shop()  游戏商城");
    UpdateState(EGameState::Shop);
    if (AnalyticsSDKManager* analytics = AnalyticsSDKManager::Instance()) analytics->ShopOpen();
    RaiseStateEvent(EGameState::Shop);
}

void GameController::UpdateState(EGameState next) {
    if (next == m_gameState) return;
    Debugger::Log("[Korvo] GameController.UpdateState()  CurState = {0}  NextState = {1}", EGameStateName(m_gameState),
                  EGameStateName(next));
    m_gameState = next;
}

// Delivery finishes before this returns. If a listener enters another state, that state's event
// goes out in full first; the listeners still waiting then get the older event while GameState()
// already gives the newer state.
void GameController::RaiseStateEvent(EGameState state) {
    // The state's number is its event key (Game_Prepare 1 ... System_Shop 5).
    if (EventManager* bus = EventManager::Instance()) bus->TriggerEvent(GameEvent(static_cast<int>(state)));
}

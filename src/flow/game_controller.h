// GameController: the state of play of the current level (preparing,
// playing, won, lost, in the shop).
//
// Entering a state, always in this order: the state's debug line; the state
// change itself (only when it differs, with its information line); the
// analytics report of level start / completion / failure or shop opening;
// the state's event raised at once on the bus, so listeners already see the
// new state. Re-entering the current state repeats all but the change. Any
// state may follow any other. Lives on the application object, so the state
// carries over from one level to the next. Main thread only.
#pragma once
#include "flow/e_game_state.h"
#include "foundation/component_singleton.h"
#include "platform/engine.h"

class GameController : public ComponentSingleton<GameController> {
    ENGINE_COMPONENT(GameController)

    EGameState m_gameState = EGameState::None;

    void Reflect(engine::Reflector& r) override { r.Field("m_gameState", m_gameState); }

    EGameState GameState() const { return m_gameState; }
    bool IsPlaying() const { return m_gameState == EGameState::GamePlaying; }
    bool IsGameOver() const { return m_gameState == EGameState::GameWin || m_gameState == EGameState::GameLose; }

    // Enters `state`; None and values outside the enumeration do nothing.
    void ChangeState(EGameState state);

    void GamePrepare();
    void GamePlaying();
    void GameWin();
    void GameLose();
    void Shop();

private:
    void UpdateState(EGameState next);
    void RaiseStateEvent(EGameState state);
};

/*
 * Turns a state of play into fixed text, which GameController::UpdateState puts in its log line
 * for the old and new state.
 */
#include "flow/e_game_state.h"

const char* EGameStateName(EGameState state) {
    switch (state) {
        case EGameState::None: return "None";
        case EGameState::GamePrepare: return "GamePrepare";
        case EGameState::GamePlaying: return "GamePlaying";
        case EGameState::GameWin: return "GameWin";
        case EGameState::GameLose: return "GameLose";
        case EGameState::Shop: return "Shop";
    }
    return "None";
}

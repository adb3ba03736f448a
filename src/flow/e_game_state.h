// The state of play of the current level. The numbers match the event keys
// the controller raises on entering each state (Game_Prepare 1 ... System_Shop 5).
#pragma once

enum class EGameState {
    None = 0,
    GamePrepare = 1,
    GamePlaying = 2,
    GameWin = 3,
    GameLose = 4,
    Shop = 5,
};

// "GamePrepare" for EGameState::GamePrepare; "None" for values outside the enumeration.
const char* EGameStateName(EGameState state);

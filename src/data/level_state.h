// Progress of one level: Lock -> Unlock (the level before it was passed) -> Passed.
#pragma once
#include <cstdint>

enum class LevelState : int32_t { Lock = 0, Unlock = 1, Passed = 2 };

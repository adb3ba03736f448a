// Why the game cannot go on, once something it needs is missing: a level
// without a LEVEL row (the table missing, damaged or without a playable level)
// or a scene that is not in the build. The game stays where it is, with the
// error line logged; the headless runner reads this to stop and say why.
#pragma once
#include <optional>
#include <string>

namespace GameHalt {

// Keeps the first reason of the run.
void Report(const std::string& reason);
const std::optional<std::string>& Reason();
void ResetForTesting();

}  // namespace GameHalt

// A small scene built in code: a floor, a few machines, stacks of cash, and
// a character walking a loop with a blob shadow. The windowed host shows it
// when the first scene of the game is missing, so the window is never empty.
#pragma once

namespace engine {

// Builds the demo into the active scene of the current World.
void BuildDemoScene();

}  // namespace engine

// SimRunner: laundry-sim's run. Sets the data directory before anything logs,
// runs the real game headless (HeadlessHost) from its first scene, or one
// scene by itself, on a fixed step for the asked simulated time, with the
// clicks and the pointer script fed through the engine's input; then the quit
// sequence (every component's quit call: the save) and the report.
//
// Exit codes: 0 done; 1 a failed run: it could not start (a scene that does
// not load cleanly, a data directory that cannot be written, an input script
// that cannot be read or has errors), a requested click never happened, or
// the report could not be written; 2 a bad command line.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "sim/sim_options.h"

class SimRunner {
public:
    static constexpr const char* kFirstScene = "StartGame";

    // Parses `args` (without the program name) and runs.
    static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int Run(const SimOptions& options, std::ostream& out, std::ostream& err);

    // $XDG_DATA_HOME/laundry-sim, else $HOME/.local/share/laundry-sim, else ./laundry-sim-data.
    static std::string DefaultDataDir();
};

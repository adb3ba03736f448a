// TesterBuild: whether this run shows the testers' objects of the interface
// (the debug menu, the playing panel's win, lose and coin buttons). The
// build setting LAUNDRY_TESTER_BUILD gives the default: on in the dev and
// asan presets, off in release, so players never reach a cheat. laundry-sim
// switches it on for its whole run, whatever the build.
#pragma once

class TesterBuild {
public:
    static bool Enabled();
    // For laundry-sim and tests: takes effect for objects enabled afterwards.
    static void SetEnabled(bool enabled);
};

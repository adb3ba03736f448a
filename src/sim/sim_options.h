// SimOptions: the command line of laundry-sim.
//
//   laundry-sim [--data-dir DIR] [--seconds S] [--fps N] [--seed N] [--scene NAME]
//               [--click NAME[@SECONDS]]... [--input FILE] [--screen WxH] [--report FILE]
//               [--autopilot] [--autopilot-profile NAME] [--grown] [--set PATH:TYPE.FIELD=VALUE]...
//
// Parse refuses unknown options, missing values and values out of range with
// one line saying which; the caller prints the usage and exits with 2.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "sim/sim_settings.h"

struct SimClick {
    std::string name;           // the object holding the Button
    std::optional<double> at;   // not before this simulated second
};

struct SimOptions {
    static constexpr double kDefaultSeconds = 10.0;
    static constexpr int kDefaultFps = 60;
    static constexpr int kMaxFps = 1000;
    static constexpr int kMaxScreenSide = 16384;
    static constexpr double kMaxSeconds = 1.0e6;

    std::string dataDir;  // "" : $XDG_DATA_HOME/laundry-sim (default ~/.local/share/laundry-sim)
    double seconds = kDefaultSeconds;
    int fps = kDefaultFps;
    std::optional<unsigned> seed;
    std::string scene;  // "" : the game from its first scene; "x.json": a scene file
    std::vector<SimClick> clicks;
    std::string inputFile;
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;
    std::string reportFile;  // "" : stdout
    bool autopilot = false;  // the autopilot plays once the clicks are done (sim/autopilot.h)
    std::string autopilotProfile = "careful";  // how it plays (sim/autopilot_profile.h)
    bool grown = false;      // the level grown at no cost as soon as it loads (sim/shop_grower.h)
    std::vector<SimSetting> settings;  // scene values overridden (sim/sim_settings.h)
    bool help = false;

    // false with `error` set on a bad command line.
    static bool Parse(const std::vector<std::string>& args, SimOptions& out, std::string& error);
    static const char* Usage();
};

// AutopilotProfile: how the autopilot plays (laundry-sim --autopilot-profile
// NAME), for tests and designers trying the shop on different players:
//
//   careful  full speed, acts on what it sees at once, buys hires
//   slow     drags for 70% of the full speed and acts on a change of plan
//            only after it held for kLateSeconds
//   nohire   as careful, but never hires a helper
#pragma once
#include <string>

struct AutopilotProfile {
    static constexpr float kLateSeconds = 0.75f;

    const char* name = "careful";
    float speedShare = 1.0f;      // of the mover's full speed, at most
    float reactionSeconds = 0.0f;  // how long a new plan must hold before it is acted on
    bool hires = true;

    static const AutopilotProfile& Careful();
    // The profile of that name, or null.
    static const AutopilotProfile* Find(const std::string& name);
    // "careful, slow, nohire": for usage and error lines.
    static std::string Names();
};

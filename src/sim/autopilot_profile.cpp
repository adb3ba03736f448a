/*
 * Serves the autopilot's profiles from one constant table, so the pointers and references handed
 * out stay valid throughout the run.
 */
#include "sim/autopilot_profile.h"

namespace {

// Careful() takes row 0, so "careful" must stay first.
const AutopilotProfile kProfiles[] = {
    {"careful", 1.0f, 0.0f, true},
    {"slow", 0.7f, AutopilotProfile::kLateSeconds, true},
    {"nohire", 1.0f, 0.0f, false},
};

}  // namespace

const AutopilotProfile& AutopilotProfile::Careful() { return kProfiles[0]; }

const AutopilotProfile* AutopilotProfile::Find(const std::string& name) {
    // The match is exact and case-sensitive.
    for (const AutopilotProfile& p : kProfiles)
        if (name == p.name) return &p;
    return nullptr;
}

std::string AutopilotProfile::Names() {
    std::string out;
    // An empty out means no comma before the first name.
    for (const AutopilotProfile& p : kProfiles) out += (out.empty() ? "" : ", ") + std::string(p.name);
    return out;
}

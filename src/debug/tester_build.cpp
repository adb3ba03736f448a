/*
 * Keeps one process-wide flag, preset by the build setting and replaced by SetEnabled.
 */
#include "debug/tester_build.h"

#include "build_settings.h"

namespace {
bool g_enabled = LAUNDRY_TESTER_BUILD != 0;
}  // namespace

bool TesterBuild::Enabled() { return g_enabled; }

void TesterBuild::SetEnabled(bool enabled) { g_enabled = enabled; }

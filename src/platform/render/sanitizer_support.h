// Leak-checker support for sanitizer builds. The system's GL driver and
// session-bus library keep a few allocations for the life of the process,
// and the driver is unloaded before the leak check runs, which leaves its
// allocations unattributable. KeepGlDriverLoaded() pins the loaded driver
// so the check can name it, and the default suppressions (compiled in only
// with AddressSanitizer) then leave those system libraries out of the
// report. Our own allocations are still checked.
#pragma once

namespace engine {

// Call after a GL context exists; does nothing outside sanitizer builds.
void KeepGlDriverLoaded();

}  // namespace engine

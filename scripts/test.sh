#!/usr/bin/env bash
# Sets up, builds the sanitizer build and runs every test (the screenshot
# tests under a private Xvfb display), then each fuzz target for 20 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh
preset="${LAUNDRY_TEST_PRESET:-asan}"
scripts/build.sh "$preset"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# No test gets a second try: a test that fails once is a fault to mend.
scripts/with_display.sh ctest --preset "$preset" -j "${LAUNDRY_JOBS:-$(nproc)}" "$@"
# Then every fuzz target briefly (a crash, hang, leak or out-of-memory fails
# the run); not when only some tests were asked for.
if [ $# -eq 0 ]; then
  scripts/fuzz.sh "${LAUNDRY_FUZZ_SECONDS:-20}"
fi

#!/usr/bin/env bash
# Configures and builds one preset (dev, release or asan; default release).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
cmake --preset "$preset" >/dev/null
# LAUNDRY_JOBS caps the parallel compile jobs (several builds on one machine).
cmake --build --preset "$preset" -j "${LAUNDRY_JOBS:-$(nproc)}"

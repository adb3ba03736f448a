#!/usr/bin/env bash
# Runs a command with a private virtual X display (Xvfb) unless one is given.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && [ -z "${LAUNDRY_FORCE_XVFB:-}" ]; then exec "$@"; fi
exec xvfb-run -a -s "-screen 0 1280x2048x24 +extension GLX +render -noreset" "$@"

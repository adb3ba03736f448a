#!/usr/bin/env bash
# Runs the web tests against build/web (scripts/build-web.sh builds it): the
# game in headless Chromium (tests/web/browser.test.mjs, screenshots in
# build/web/screenshots/) and the node laundry-sim against the native one
# (tests/web/sim.test.mjs; LAUNDRY_NATIVE_SIM names it, default build/asan),
# and laundry-balance's page opened from disk (tests/web/balance.test.mjs;
# LAUNDRY_NATIVE_BALANCE names the program, default build/asan).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh web
for f in build/web/laundry-shop.html build/web/laundry-sim.js; do
  [ -f "$f" ] || { echo "test-web: $f is missing; run scripts/build-web.sh first" >&2; exit 1; }
done
exec node --test tests/web/

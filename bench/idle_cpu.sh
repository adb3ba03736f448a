#!/usr/bin/env bash
# Idle CPU of laundry-shop standing at the prepare panel, on a private Xvfb:
# the game's user + system time over 10 s (from /proc), as per cent of one core.
#   bench/idle_cpu.sh [build dir, default build/release] [seconds, default 10] [wait before, default 6]
# (6 s: customers still walk in; 60 s: the queue is full and the floor rests.)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
seconds="${2:-10}"
wait_before="${3:-6}"
[ -x "$build/laundry-shop" ] || { echo "idle_cpu: no $build/laundry-shop; build it first" >&2; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export LAUNDRY_FORCE_XVFB=1 XDG_DATA_HOME="$data"
scripts/with_display.sh bash -c '
    build="$1"; seconds="$2"; wait_before="$3"
    "$build/laundry-shop" 2>/dev/null &
    pid=$!
    sleep "$wait_before"  # past the loading screen, at the prepare panel
    ticks() { awk "{print \$14 + \$15}" "/proc/$pid/stat"; }
    t0=$(ticks); s0=$(date +%s.%N)
    sleep "$seconds"
    t1=$(ticks); s1=$(date +%s.%N)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    hz=$(getconf CLK_TCK)
    awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" \
        "BEGIN { printf \"idle CPU: %.1f %% of one core over %.1f s\n\", 100 * t / hz / (b - a), b - a }"
' bash "$build" "$seconds" "$wait_before"

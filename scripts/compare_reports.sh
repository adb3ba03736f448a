#!/usr/bin/env bash
# Runs two laundry-sim builds on the same seeded runs and diffs their JSON
# reports, ignoring wallSeconds. A pure refactor must give identical reports.
#   scripts/compare_reports.sh OLD_SIM NEW_SIM [SECONDS]
# Exits non-zero on any difference (the differing keys are printed) or when a run fails.
set -uo pipefail
if [[ $# -lt 2 ]]; then
    echo "usage: $0 OLD_SIM NEW_SIM [SECONDS]" >&2
    exit 2
fi
old="$1" new="$2" seconds="${3:-2700}"
for sim in "$old" "$new"; do
    [[ -x "$sim" ]] || { echo "compare_reports: $sim is not an executable" >&2; exit 2; }
done
command -v jq >/dev/null || { echo "compare_reports: jq is needed to compare the reports" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

runs=()
for seed in 1 2 3 4 5; do runs+=("seed$seed|--seconds $seconds --click startBtn --autopilot --seed $seed"); done
runs+=("grown|--seconds $seconds --click startBtn --autopilot --seed 1 --grown")
# The factory level opened by itself: once with the autopilot, once with nobody playing.
runs+=("factory|--seconds $seconds --autopilot --seed 1 --scene Level_3010102")
runs+=("factory-alone|--seconds $seconds --seed 1 --scene Level_3010102")

run_one() {  # NAME SIM ARGS...
    local out="$1" sim="$2"
    shift 2
    "$sim" "$@" --data-dir "$(mktemp -d "$work/data.XXXX")" >"$out.json" 2>"$out.err" || echo "$?" >"$out.failed"
}
jobs_max="${LAUNDRY_JOBS:-4}"
for run in "${runs[@]}"; do
    name="${run%%|*}"
    read -r -a args <<<"${run#*|}"
    for side in old new; do
        sim="$old"; [[ $side == new ]] && sim="$new"
        while (( $(jobs -rp | wc -l) >= jobs_max )); do wait -n; done
        run_one "$work/$side.$name" "$sim" "${args[@]}" &
    done
done
wait

status=0
for run in "${runs[@]}"; do
    name="${run%%|*}"
    failed=0
    for side in old new; do
        if [[ -e "$work/$side.$name.failed" ]]; then
            echo "$name: the $side sim failed (exit $(cat "$work/$side.$name.failed")): $(tail -n1 "$work/$side.$name.err")"
            failed=1
        fi
    done
    if [[ $failed -ne 0 ]]; then
        status=1
        continue
    fi
    strip='walk(if type == "object" then del(.wallSeconds) else . end)'
    if diff <(jq -S "$strip" "$work/old.$name.json") <(jq -S "$strip" "$work/new.$name.json") >"$work/$name.diff"; then
        echo "$name: identical"
    else
        echo "$name: DIFFERENT"
        head -n 40 "$work/$name.diff"
        status=1
    fi
done
exit $status

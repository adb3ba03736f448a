#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target (or the ones named)
# for SECONDS each, at most LAUNDRY_JOBS at a time, from the seed corpus in
# fuzz/corpus/<target>. New inputs go to build/fuzz/corpus/<target>, a crash,
# hang (10 s), leak or out-of-memory (2 GB) to build/fuzz/artifacts/<target>/
# and makes the script fail, naming the target and its log.
#   scripts/fuzz.sh 600                 ten minutes per target
#   scripts/fuzz.sh 20 scene prefab     two targets briefly
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}"
shift
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz.sh: SECONDS must be a whole number above 0, not '$seconds'" >&2
  exit 2
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(table_decoder table_json save_slot save_record scene prefab input_script pointer)
jobs="${LAUNDRY_JOBS:-$(nproc)}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzzers

out=build/fuzz
run_one() {
  local t="$1"
  local exe="$out/fuzz/fuzz_$t"
  [ -x "$exe" ] || { echo "fuzz.sh: no target '$t'" >&2; return 1; }
  [ -d "fuzz/corpus/$t" ] || { echo "fuzz.sh: no seed corpus fuzz/corpus/$t" >&2; return 1; }
  mkdir -p "$out/corpus/$t" "$out/artifacts/$t"
  local rc=0
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$t/" "$out/corpus/$t" "fuzz/corpus/$t" >"$out/fuzz_$t.log" 2>&1 || rc=$?
  echo "$rc" >"$out/fuzz_$t.rc"
}

for t in "${targets[@]}"; do
  rm -f "$out/fuzz_$t.rc"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$t" &
done
wait
failed=0
for t in "${targets[@]}"; do
  if [ "$(cat "$out/fuzz_$t.rc" 2>/dev/null)" = 0 ]; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/fuzz_$t.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz.sh: $t: ${seconds} s, $runs inputs, no crash, hang, leak or out-of-memory"
  else
    echo "fuzz.sh: $t FAILED (log: $out/fuzz_$t.log, input in $out/artifacts/$t/)" >&2
    failed=1
  fi
done
exit "$failed"

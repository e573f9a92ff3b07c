#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets (fuzz/build.sh) and runs each for a given time,
# then prints executions and coverage per target:
#   scripts/fuzz.sh [SECONDS] [TARGET...]      (default: 12 s each, every target)
# The corpora grow in $FUZZ_DIR/corpus (default build-fuzz/); an input that
# fails is saved in $FUZZ_DIR/crashes and the script exits 1.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${FUZZ_DIR:-$here/build-fuzz}
seconds=${1:-12}
shift || true
targets=("$@")
# By default every target fuzz/targets.cmake lists.
((${#targets[@]})) || read -ra targets <<<"$(sed -n 's/.*CALL ${command} \([a-z]*\) .*/\1/p' "$here/fuzz/targets.cmake" | tr '\n' ' ')"

"$here/fuzz/build.sh" "$out" >/dev/null
out=$(cd "$out" && pwd)
mkdir -p "$out/crashes" "$out/logs"

failed=0
printf '%-10s %12s %9s %16s %8s  %s\n' target executions exec/s "edges covered" corpus result
for t in "${targets[@]}"; do
  log=$out/logs/$t.log
  status=0
  "$out/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/crashes/$t-" "$out/corpus/$t" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  edges=$(sed -n 's/.*(\([0-9]*\) inline 8-bit counters).*/\1/p' "$log" | head -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  corpus=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$last")
  result=ok
  if ((status)); then
    result="FAILED: $(grep -m1 -oE 'ERROR: .*|runtime error: .*|deadly signal' "$log" || echo "status $status")"
    result+=" (input in $out/crashes, log $log)"
    failed=1
  fi
  printf '%-10s %12s %9s %16s %8s  %s\n' "$t" "${runs:-?}" "$(( ${runs:-0} / seconds ))" \
    "${cov:-?} of ${edges:-?}" "${corpus:-?}" "$result"
done
if ((failed)); then
  echo "A failing input belongs in fuzz/<target>/regressions/ once its fault is fixed." >&2
fi
exit $failed

#!/usr/bin/env bash
# Runs the whole suite (./test.sh) several times in a row while every core is kept busy, as on
# a machine that other work loads: a test that passes only on an idle machine fails here.
#   tools/stress-test.sh [runs]     (3 runs by default)
# The load is one busy process per core (stress-ng's when it is installed), ended with the
# script, also on Ctrl+C. Prints each run's closing line and exits non-zero when one failed.
set -uo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
cores="$(nproc)"

load_pids=()
stop_load() {
  [ ${#load_pids[@]} -gt 0 ] && kill "${load_pids[@]}" 2>/dev/null
  wait 2>/dev/null
}
trap stop_load EXIT
trap 'exit 130' INT TERM

if command -v stress-ng >/dev/null 2>&1; then
  stress-ng --cpu "$cores" --quiet >/dev/null 2>&1 &
  load_pids+=($!)
else
  for _ in $(seq "$cores"); do
    bash -c 'while :; do :; done' &
    load_pids+=($!)
  done
fi
echo "stress: $cores busy processes; $runs runs of ./test.sh"

failed_runs=0
summary=()
for i in $(seq "$runs"); do
  log="$(mktemp)"
  ./test.sh >"$log" 2>&1
  rc=$?
  line="$(grep -E '^vorn: [0-9]+ passed, [0-9]+ failed' "$log" | tail -n1)"
  summary+=("run $i: exit $rc, ${line:-no closing line}")
  echo "${summary[-1]}"
  if [ "$rc" -ne 0 ]; then
    failed_runs=$((failed_runs + 1))
    grep -E '\*\*\*Failed|\(Failed\)|\(Timeout\)|FAILED' "$log" | head -n 20
    cp "$log" "stress-run-$i.log"
    echo "the whole output is in stress-run-$i.log"
  fi
  rm -f "$log"
done
printf '%s\n' "${summary[@]}"
exit $((failed_runs > 0))

#!/usr/bin/env bash
# Sets vorn up on this machine and runs every test: the unit suite and the end-to-end tests
# (each under a private X server, with the sound captured to files), then the unit suite again
# built with AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each fuzz target.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
tools/setup.sh build || exit 1

status=0
passed=0
failed=0
# Runs ctest in a build folder with the given arguments and adds its counts to the totals.
run_ctest() {
  local dir="$1"; shift
  local log
  log="$(mktemp)"
  (cd "$dir" && ctest --output-on-failure "$@") 2>&1 | tee "$log"
  local line
  line="$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n1)"
  if [ -z "$line" ]; then
    echo "(ctest in $dir gave no result: counted as one failure)"
    failed=$((failed + 1))
    status=1
  else
    local f t
    f="$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')"
    t="$(echo "$line" | sed -E 's/.* failed out of ([0-9]+).*/\1/')"
    passed=$((passed + t - f))
    failed=$((failed + f))
    [ "$f" -eq 0 ] || status=1
  fi
  rm -f "$log"
}

echo "== unit and end-to-end tests"
run_ctest build -j6 --timeout 300

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
tools/setup.sh build-sanitize -DVORN_SANITIZE=ON -DVORN_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug || exit 1
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest build-sanitize -j6 -L '^unit$'

echo "== fuzz targets, a few seconds each"
fuzz_log="$(mktemp)"
tools/fuzz.sh 5 2>&1 | tee "$fuzz_log"
fuzz_line="$(grep -E '^fuzz: [0-9]+ passed, [0-9]+ failed' "$fuzz_log" | tail -n1)"
if [ -z "$fuzz_line" ]; then
  echo "(the fuzz targets gave no result: counted as one failure)"
  failed=$((failed + 1))
  status=1
else
  passed=$((passed + $(echo "$fuzz_line" | sed -E 's/fuzz: ([0-9]+) passed.*/\1/')))
  f="$(echo "$fuzz_line" | sed -E 's/.* ([0-9]+) failed/\1/')"
  failed=$((failed + f))
  [ "$f" -eq 0 ] || status=1
fi
rm -f "$fuzz_log"

echo "vorn: $passed passed, $failed failed"
exit $status

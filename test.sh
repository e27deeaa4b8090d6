#!/usr/bin/env bash
# Sets vorn up on this machine and runs every test: the unit suite and the end-to-end tests
# (under a private X server, with the sound captured to files), then the unit suite again
# built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
tools/setup.sh build || exit 1

if [ -z "${DISPLAY:-}" ] || ! xdotool getdisplaygeometry >/dev/null 2>&1; then
  numfile="$(mktemp)"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$numfile" 2>/dev/null &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null; rm -f "$numfile"' EXIT
  for _ in $(seq 100); do [ -s "$numfile" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$numfile")"
fi

status=0
echo "== unit and end-to-end tests"
(cd build && ctest --output-on-failure -j6 --timeout 300) || status=1

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
tools/setup.sh build-sanitize -DVORN_SANITIZE=ON -DVORN_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug || exit 1
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  build-sanitize/vorn_unit_tests --gtest_brief=1 || status=1

exit $status

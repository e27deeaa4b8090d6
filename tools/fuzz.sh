#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz/) with clang's libFuzzer in build-fuzz/ and runs each
# for a while, side by side, from its seed corpus. New inputs go to a scratch folder, not
# into the corpus; a crash leaves its input in build-fuzz/crashes/.
#   tools/fuzz.sh [seconds per target, default 5] [reader ...]
# Prints one line per target and "fuzz: N passed, M failed"; the exit status is 1 when any
# target found a crash.
set -uo pipefail
cd "$(dirname "$0")/.."
here="$(pwd)"
seconds="${1:-5}"
shift || true
readers=("$@")
[ ${#readers[@]} -gt 0 ] || readers=(playlist id3 settings cmdline termkeys cdsheet xaudio)

build=build-fuzz
if ! out=$(cmake -S . -B "$build" -DVORN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DVORN_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug 2>&1); then echo "$out" | tail -40; exit 1; fi
if ! out=$(cmake --build "$build" --target vorn_fuzz -j"$(nproc)" 2>&1); then
  echo "$out" | grep -v '^\[' | tail -60
  exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/crashes"
pids=()
for r in "${readers[@]}"; do
  mkdir -p "$scratch/$r"
  # Standard output is closed (-close_fd_mask=1): the readers print what the player prints.
  (cd "$scratch" && "$here/$build/tests/fuzz/fuzz_$r" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -close_fd_mask=1 -artifact_prefix="$here/$build/crashes/$r-" \
      "$scratch/$r" "$here/tests/fuzz/corpus/$r" >"$scratch/$r.log" 2>&1) &
  pids+=($!)
done

passed=0
failed=0
for i in "${!readers[@]}"; do
  r="${readers[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz_$r: $(grep -E '^Done [0-9]+ runs' "$scratch/$r.log" | tail -n1)"
    passed=$((passed + 1))
  else
    echo "fuzz_$r: FAILED"
    grep -E 'ERROR|SUMMARY|Test unit written|==[0-9]+==' "$scratch/$r.log" | head -20
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Installs what vorn needs on a Debian machine (when something is missing) and builds it.
#   tools/setup.sh [build-dir] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  liballegro4-dev libmpg123-dev libmad0-dev libsoxr-dev libasound2-dev libasound2-plugins libpulse-dev
  libtcc-dev tcc libcdio-dev libcdio-cdda-dev libcdio-paranoia-dev python3 xvfb xauth xdotool tmux sox lame twolame alsa-utils x11-apps x11-utils mpg123 strace pulseaudio pulseaudio-utils
  clang libclang-rt-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build="${1:-build}"
shift || true
echo "Building in $build ..."
if ! out=$(cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" 2>&1); then echo "$out" | tail -40; exit 1; fi
if ! out=$(cmake --build "$build" -j"$(nproc)" 2>&1); then echo "$out" | grep -v '^\[' | tail -60; exit 1; fi

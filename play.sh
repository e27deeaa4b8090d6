#!/usr/bin/env bash
# Sets vorn up on this machine and plays: the files and options given, or a generated demo
# track. Without an X display it starts a private one; without a sound card the sound is
# written to a file. Either is said on the terminal.
#   ./play.sh [file.mp3 | list.m3u | option ...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/setup.sh" "$here/build"

# The player runs from a folder of its own, beside its own vorn.ini and example scripts, so
# that the sound can be sent to a file without touching build/vorn.ini. It runs in the
# current folder, so that the names given are found and screenshots land here.
run_dir="$here/build/run"
mkdir -p "$run_dir"
cp "$here/build/vorn" "$here/build/vorn.ini" "$run_dir/"
cp -r "$here/build/examples" "$run_dir/"

args=("$@")
if [ ${#args[@]} -eq 0 ]; then
  demo="$run_dir/demo.mp3"
  if [ ! -f "$demo" ]; then
    echo "No file given: making a demo track ($demo)."
    sox -q -n -r 44100 -c 2 -b 16 "$run_dir/demo.wav" synth 12 sine 220-880 sine 330-660 \
      tremolo 4 50 fade 0.3 12 1.5 gain -4
    lame --quiet -b 128 --tt "Demo Track" --ta "vorn" "$run_dir/demo.wav" "$demo"
    rm -f "$run_dir/demo.wav"
  fi
  args=("$demo")
fi

. "$here/tools/xdisplay.sh"
[ -z "${xdisplay_started:-}" ] || echo "No X display found: started a private X server on $DISPLAY."

# A sound server (PulseAudio or PipeWire's) that answers plays the sound even without a card of
# this machine's own; with neither, the sound goes to a file through ALSA. The question starts
# no server (as the player's own never does).
sound_server() {
  local conf rc
  conf="$(mktemp)"
  echo "autospawn = no" >"$conf"
  PULSE_CLIENTCONFIG="$conf" pactl info >/dev/null 2>&1
  rc=$?
  rm -f "$conf"
  return $rc
}
if ! grep -q '^ *[0-9]' /proc/asound/cards 2>/dev/null && ! sound_server; then
  out="$run_dir/vorn-sound.raw"
  sed -i "/^\[sound\]/a digi_card = ALSA\nalsa_device = file:$out,raw\nalsa_fragsize = 441" "$run_dir/vorn.ini"
  echo "No sound card found: the sound is written to $out"
  echo "(raw unsigned 16-bit stereo at 44100 Hz; play it elsewhere with:"
  echo "   play -t raw -r 44100 -e unsigned -b 16 -c 2 $out )"
fi

set +e
"$run_dir/vorn" "${args[@]}"
exit $?

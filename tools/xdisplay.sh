# Sourced by play.sh: makes sure an X display is there. When $DISPLAY names no
# working display, a private Xvfb is started (and stopped when the calling script exits);
# the display's name is exported in DISPLAY.
if [ -z "${DISPLAY:-}" ] || ! xdotool getdisplaygeometry >/dev/null 2>&1; then
  xdisplay_numfile="$(mktemp)"
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$xdisplay_numfile" 2>/dev/null &
  xdisplay_pid=$!
  trap 'kill $xdisplay_pid 2>/dev/null; rm -f "$xdisplay_numfile"' EXIT
  for _ in $(seq 100); do [ -s "$xdisplay_numfile" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$xdisplay_numfile")"
  xdisplay_started=1
fi

#!/usr/bin/env bash
# Starts the real program under an X server with two monitors of different sizes and checks where its
# windows are: the main window centred on monitor 0, the display window borderless over monitor 1.
# usage: two-monitors.sh <quiremark> <quiremark-init>
set -euo pipefail
program="$1"
init="$2"
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  set +e
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$init" >/dev/null

exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 3200x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
xrandr --setmonitor MAIN 1920/508x1080/286+0+0 screen >/dev/null
xrandr --setmonitor BEAMER 1280/338x720/190+1920+0 none >/dev/null

QT_QPA_PLATFORM=xcb "$program" >"$work/out.log" 2>&1 &
app_pid=$!

# geometry WIDTHxHEIGHT+X+Y of the top-level window with the given name, once it is mapped
geometry() {
  xwininfo -root -tree 2>/dev/null | grep -F "\"$1\":" | grep -v ' 1x1+' | head -n 1 |
    sed -E 's/.* ([0-9]+x[0-9]+[+-][0-9]+[+-][0-9]+) .*/\1/' || true
}
main="" display=""
for _ in $(seq 150); do
  main=$(geometry "Quiremark")
  display=$(geometry "DisplayScreen")
  [ -n "$main" ] && [ -n "$display" ] && break
  sleep 0.1
done
sleep 0.5
main=$(geometry "Quiremark")
display=$(geometry "DisplayScreen")
echo "main window: $main, display window: $display"

failures=0
passes=0
check() {
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
    passes=$((passes + 1))
  else
    echo "FAILED: $1: expected $3, got $2"
    failures=$((failures + 1))
  fi
}
check "the display window covers monitor 1" "$display" "1280x720+1920+0"
if [[ "$main" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
  w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  # n / 2 with a half rounded to the even neighbour, as the program rounds it
  half() {
    local n=$1 q=$(($1 / 2))
    if [ $((n % 2)) -ne 0 ] && [ $((q % 2)) -ne 0 ]; then q=$((q + (n > 0 ? 1 : -1))); fi
    echo "$q"
  }
  check "the main window is centred on monitor 0" "$x,$y" "$(half $((1920 - w))),$(half $((1080 - h)))"
else
  check "the main window is on screen" "$main" "a geometry"
fi
id=$(xwininfo -root -tree | grep -F '"DisplayScreen":' | head -n 1 | awk '{print $1}')
hints=$(xprop -id "$id" _MOTIF_WM_HINTS 2>/dev/null || true)
decorations=$(echo "$hints" | sed -E 's/.*= *[^,]+, *[^,]+, *([^,]+),.*/\1/')
check "the display window has no border" "$decorations" "0x0"
kill -0 "$app_pid" || { echo "the program ended early:"; cat "$work/out.log"; failures=$((failures + 1)); }
echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# Runs a test program under its own X server (Qt's xcb platform), for tests that need what the offscreen
# platform lacks, such as drag and drop, which offscreen ends at once.
# usage: under-xvfb.sh <program> [arguments...]
set -euo pipefail
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  set +e
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 3200x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
# Under the sanitizers: the system's D-Bus library, which the xcb platform loads, keeps a buffer to the end.
echo "leak:libdbus-1.so" >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
QT_QPA_PLATFORM=xcb "$@"

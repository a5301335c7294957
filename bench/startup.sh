#!/usr/bin/env bash
# Start-up time of the real program (offscreen) on a 10,000-song library: from process start until the main
# window is shown, measured over whole runs of the program that ends as soon as its window is on screen; then,
# over runs that stay idle for 2 s after the window is shown, the resident memory at that moment, how long the
# user-interface thread was held from the start until its event loop first turned, and the longest hold of
# that thread after that.
# usage: bench/startup.sh [build folder] [runs]
set -euo pipefail
build="${1:-build/dev}"
runs="${2:-10}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME/quiremark" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$build/bench/make-bench-library" "$work/lib" 10000
printf '[General]\nConnectionString=DriverID=SQLite;Database=%s\n' "$work/lib/songs.db" \
  >"$XDG_CONFIG_HOME/quiremark/quiremark.conf"
times=()
memory=()
for i in $(seq 0 "$runs"); do
  start=$(date +%s%N)
  # The program ends as soon as its window is shown, so its peak resident size is its size after start-up.
  QUIREMARK_QUIT_WHEN_SHOWN=1 /usr/bin/time -f '%M' -o "$work/rss" "$build/app/quiremark" >"$work/out" 2>/dev/null
  end=$(date +%s%N)
  grep -q shown "$work/out" || { echo "the program did not show its window"; exit 1; }
  if [ "$i" -gt 0 ]; then   # the first run warms the caches
    times+=($(((end - start) / 1000000)))
    memory+=($(($(tail -1 "$work/rss") / 1024)))
  fi
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start-up to main window shown, 10,000 songs, ${#sorted[@]} runs: min ${sorted[0]} ms," \
  "median ${sorted[$((${#sorted[@]} / 2))]} ms, max ${sorted[-1]} ms"
mem=($(printf '%s\n' "${memory[@]}" | sort -n))
echo "resident memory after start-up: min ${mem[0]} MB, median ${mem[$((${#mem[@]} / 2))]} MB, max ${mem[-1]} MB"

holds=()
longest=()
idle=()
for i in $(seq 1 "$runs"); do
  QUIREMARK_QUIT_AFTER_MS=2000 "$build/app/quiremark" >"$work/out" 2>/dev/null
  grep -q idle_rss_kb "$work/out" || { echo "the program did not report after idling"; exit 1; }
  holds+=($(awk '/^start_hold_ms/ {print $2}' "$work/out"))
  longest+=($(awk '/^longest_hold_ms/ {print $2}' "$work/out"))
  idle+=($(($(awk '/^idle_rss_kb/ {print $2}' "$work/out") / 1024)))
done
summary() { # label unit values...
  local label=$1 unit=$2
  shift 2
  local s=($(printf '%s\n' "$@" | sort -n))
  echo "$label, ${#s[@]} runs: min ${s[0]} $unit, median ${s[$((${#s[@]} / 2))]} $unit, max ${s[-1]} $unit"
}
summary "resident memory after 2 s idle" MB "${idle[@]}"
summary "user-interface thread held from the start to the first turn of its event loop" ms "${holds[@]}"
summary "longest hold of the user-interface thread in the 2 s after that" ms "${longest[@]}"

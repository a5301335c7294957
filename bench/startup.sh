#!/usr/bin/env bash
# Start-up time of the real program (offscreen) on a 10,000-song library: from process start until the main
# window is shown, measured over whole runs of the program that ends as soon as its window is on screen.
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

#!/usr/bin/env bash
# Start-up time of the real program (offscreen) on a 10,000-song library kept in a file and on the same library
# moved to a local PostgreSQL server of its own: from process start until the main window is shown. Also gives
# how long quiremark-init takes to move the library to the server.
# usage: bench/pg-startup.sh [build folder] [runs]
set -euo pipefail
build="$(realpath "${1:-build/dev}")"
runs="${2:-10}"
bin=/usr/lib/postgresql/15/bin
work=$(mktemp -d)
as_server=()
if [ "$(id -u)" -eq 0 ]; then as_server=(runuser -u postgres --); chown postgres "$work"; fi
stop_server() { [ -f "$work/pg/postmaster.pid" ] && "${as_server[@]}" "$bin/pg_ctl" -D "$work/pg" stop -m fast >/dev/null; rm -rf "$work"; }
trap stop_server EXIT
# A port nobody answers on.
port=$((40000 + RANDOM % 20000))
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((40000 + RANDOM % 20000)); done
"${as_server[@]}" "$bin/initdb" -D "$work/pg" -A trust -U qm >/dev/null
"${as_server[@]}" "$bin/pg_ctl" -D "$work/pg" -o "-p $port -k $work -c listen_addresses=127.0.0.1" \
  -l "$work/pg.log" -w start >/dev/null
psql -h 127.0.0.1 -p "$port" -U qm -d postgres -qc "create database songs"
mkdir -p "$work/run" "$work/file/quiremark" "$work/server/quiremark" && chmod 700 "$work/run"
"$build/bench/make-bench-library" "$work/lib" 10000 >/dev/null
server="DriverID=PG;Server=127.0.0.1;Port=$port;Database=songs;User_Name=qm"
start=$(date +%s%N)
XDG_CONFIG_HOME="$work/server" "$build/tools/quiremark-init" --postgres "$server" --from "$work/lib/songs.db" >/dev/null
echo "moving 10,000 songs to the server (quiremark-init --postgres): $((($(date +%s%N) - start) / 1000000)) ms"
printf '[General]\nConnectionString=DriverID=SQLite;Database=%s\n' "$work/lib/songs.db" \
  >"$work/file/quiremark/quiremark.conf"
printf '[General]\nConnectionString=%s\n' "$server" >"$work/server/quiremark/quiremark.conf"
for kind in file server; do
  times=()
  for i in $(seq 0 "$runs"); do
    start=$(date +%s%N)
    XDG_CONFIG_HOME="$work/$kind" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen QUIREMARK_QUIT_WHEN_SHOWN=1 \
      "$build/app/quiremark" >"$work/out" 2>&1
    end=$(date +%s%N)
    grep -q shown "$work/out" || { echo "the program did not show its window ($kind library)"; exit 1; }
    if [ "$i" -gt 0 ]; then times+=($(((end - start) / 1000000))); fi # the first run warms the caches
  done
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  echo "start-up to main window shown, 10,000 songs in a $kind library, ${#sorted[@]} runs: min ${sorted[0]} ms," \
    "median ${sorted[$((${#sorted[@]} / 2))]} ms, max ${sorted[-1]} ms"
done

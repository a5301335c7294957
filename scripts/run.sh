#!/usr/bin/env bash
# Builds the program and its tools (no tests, no benchmarks) and starts it. The first start creates the demo
# library and the installation configuration that points at it. A later start whose build is up to date and
# whose packages were installed by this same install list starts the program at once.
set -euo pipefail
cd "$(dirname "$0")/.."
stamp="build/app/.packages-$(sha1sum scripts/install-deps.sh | cut -c1-16)"
if [ -f "$stamp" ] && [ -x build/app/app/quiremark ] &&
  ninja -C build/app -n quiremark quiremark-init 2>/dev/null | grep -q "no work to do"; then
  : # nothing to install or build
else
  bash scripts/install-deps.sh
  cmake --preset app >/dev/null
  cmake --build --preset app
  rm -f build/app/.packages-*
  touch "$stamp"
fi
config="${XDG_CONFIG_HOME:-$HOME/.config}/quiremark/quiremark.conf"
library="${XDG_DATA_HOME:-$HOME/.local/share}/quiremark"
if [ ! -f "$config" ]; then
  if [ -f "$library/songs.db" ]; then
    # The library is there but the configuration was lost: point at the library again, never replace it.
    mkdir -p "$(dirname "$config")"
    printf '[General]\nConnectionString=DriverID=SQLite;Database=%s\n' "$library/songs.db" >"$config"
  else
    build/app/tools/quiremark-init "$library"
  fi
fi
exec build/app/app/quiremark "$@"

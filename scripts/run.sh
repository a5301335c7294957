#!/usr/bin/env bash
# Builds the program and its tools (no tests, no benchmarks) and starts it. The first start creates the demo
# library and the installation configuration that points at it. A later start whose build is up to date and
# whose packages were installed by this same install list starts the program at once.
set -euo pipefail
cd "$(dirname "$0")/.."
# What the last successful build was made from: the commit, any changed files and the install list.
source_key() {
  { git rev-parse HEAD 2>/dev/null; git status --porcelain --untracked-files=no 2>/dev/null
    git diff 2>/dev/null; cat scripts/install-deps.sh; } | sha1sum | cut -c1-16
}
stamp="build/app/.built-$(source_key)"
if [ -f "$stamp" ] && [ -x build/app/app/quiremark ]; then
  : # built from these very sources with these packages: nothing to install or build
else
  bash scripts/install-deps.sh
  cmake --preset app >/dev/null
  cmake --build --preset app
  rm -f build/app/.built-* build/app/.packages-*
  touch "build/app/.built-$(source_key)"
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

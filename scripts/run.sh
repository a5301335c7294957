#!/usr/bin/env bash
# Builds the program and starts it. The first start creates the demo library and the installation
# configuration that points at it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh dev
config="${XDG_CONFIG_HOME:-$HOME/.config}/quiremark/quiremark.conf"
library="${XDG_DATA_HOME:-$HOME/.local/share}/quiremark"
if [ ! -f "$config" ]; then
  if [ -f "$library/songs.db" ]; then
    # The library is there but the configuration was lost: point at the library again, never replace it.
    mkdir -p "$(dirname "$config")"
    printf '[General]\nConnectionString=DriverID=SQLite;Database=%s\n' "$library/songs.db" >"$config"
  else
    build/dev/tools/quiremark-init "$library"
  fi
fi
exec build/dev/app/quiremark "$@"

#!/usr/bin/env bash
# Builds the program and starts it. The first start creates the demo library and the installation
# configuration that points at it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh dev
config="${XDG_CONFIG_HOME:-$HOME/.config}/quiremark/quiremark.conf"
if [ ! -f "$config" ]; then
  build/dev/tools/quiremark-init
fi
exec build/dev/app/quiremark "$@"

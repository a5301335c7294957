#!/usr/bin/env bash
# Configures and builds one preset (dev by default) after installing what the build needs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
preset="${1:-dev}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"

#!/usr/bin/env bash
# Installs everything needed to build, run and test the program on Debian 12.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-qpa-plugins
  qt6-image-formats-plugins libqt6opengl6-dev libqt6sql6-sqlite
  libsqlite3-dev sqlite3 libgl-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-crosextra-carlito fontconfig
  xvfb xauth x11-utils x11-xserver-utils
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav ffmpeg
  libreoffice-impress-nogui libpoppler-qt6-dev poppler-utils
  qt6-httpserver-dev qt6-websockets-dev chromium chromium-driver
  time
  # A shared song library: the PostgreSQL server the tests start themselves, and Qt's driver for it.
  postgresql libqt6sql6-psql
  # Bibles: libsword reads SWORD modules; the two modules give the demo library whole Bibles.
  libsword-dev libsword-utils sword-text-kjv sword-text-web
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

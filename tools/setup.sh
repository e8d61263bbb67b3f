#!/usr/bin/env bash
# Installs what building, playing and testing Tidemark need on Debian 12, and
# nothing when all of it is there already.
set -euo pipefail

packages=(
  cmake g++ make pkg-config git
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libfluidsynth-dev
  fonts-ipafont-mincho fontconfig timgm6mb-soundfont
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick x11-utils openbox
  valgrind clang libclang-rt-14-dev
  dpkg-dev fakeroot lintian appstream desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"

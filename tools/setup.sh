#!/usr/bin/env bash
# Installs what building, playing and testing Tidemark need on Debian 12, and
# nothing when all of it is there already.
set -euo pipefail

packages=(
  cmake g++ make pkg-config git
  libsdl2-dev libsdl2-ttf-dev libfreetype-dev libfontconfig-dev libfluidsynth-dev
  fonts-ipafont-mincho fontconfig timgm6mb-soundfont
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick x11-utils openbox libx11-dev
  valgrind clang libclang-rt-14-dev
  dpkg-dev fakeroot lintian appstream desktop-file-utils
  # The Windows build, and Wine to test it: Wine's Direct3D draws through the
  # 32-bit Mesa GL. A Japanese locale for the test under a Japanese Windows.
  g++-mingw-w64-i686-posix
  wine wine32:i386 libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386
  locales
)
# `setup.sh --web` adds what the browser build (tools/build_web.sh) and its
# tests in headless Chromium (tools/test_web.sh) need.
if [ "${1:-}" = --web ]; then
  packages+=(emscripten python3-fonttools zip unzip
    chromium chromium-driver python3-selenium python3-pil)
  # A Node.js from elsewhere brings its own npm, which Debian's would clash with.
  command -v npm >/dev/null || packages+=(npm)
fi
japanese_locale=ja_JP.UTF-8

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
apt_get() {
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@"
}

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "Adding the i386 architecture (for wine32)"
    "${sudo[@]}" dpkg --add-architecture i386
  fi
  echo "Installing: ${missing[*]}"
  apt_get update -q
  # Some i386 packages bring JACK 2, whose development files replace JACK 1's,
  # on which libfluidsynth-dev depends by default: then JACK 2's are taken,
  # so that FluidSynth's stay.
  wanted=("${missing[@]}" libfluidsynth-dev)
  # The plan is read whole first: a grep that stopped at the first match
  # would cut apt-get off, and under pipefail that would count as no match.
  plan=$(apt_get -s install --no-install-recommends "${wanted[@]}" 2>/dev/null || true)
  if grep -q '^Remv libjack-dev' <<<"$plan"; then
    wanted+=(libjack-jackd2-dev)
  fi
  apt_get install -y -q --no-install-recommends "${wanted[@]}"
  installed libfluidsynth-dev || { echo "libfluidsynth-dev was removed" >&2; exit 1; }
fi

# Wine takes its locale from LANG, but only one that the C library has.
if ! grep -qix 'ja_JP.utf8' <<<"$(locale -a 2>/dev/null)"; then
  echo "Generating the locale $japanese_locale"
  if ! grep -qx "$japanese_locale UTF-8" /etc/locale.gen 2>/dev/null; then
    echo "$japanese_locale UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo[@]}" locale-gen >/dev/null
fi

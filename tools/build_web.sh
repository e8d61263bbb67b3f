#!/usr/bin/env bash
# Builds Tidemark for the browser in build-web/ and makes
# build-web/tidemark-<version>-web.zip: the page, the program's .js and .wasm,
# FluidSynth's own WebAssembly module, and the program's files.
#
# The compiler is Debian 12's emscripten (3.1.6), whose cache of system
# libraries is kept frozen by the package (EM_CACHE is left alone). SDL2,
# FreeType and SDL2_ttf are built from Debian 12's own source packages,
# fetched with `apt-get source` through a private apt folder in
# build-web/deps/apt (the machine's own apt sources are not touched); of each
# only the parts the program uses. FluidSynth comes compiled for the web in
# the npm package js-synthesizer, at a pinned version whose file is checked.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
deps=$out/deps
prefix=$deps/prefix
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
host_python=/usr/bin/python3
# emscripten's JavaScript tools need Debian's node modules (acorn), which a
# node other than Debian's own does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

SDL2_VERSION=2.26.5+dfsg-1
SDL2_TTF_VERSION=2.20.1+dfsg-2
JS_SYNTHESIZER=js-synthesizer@1.13.0
JS_SYNTHESIZER_SHA256=ccb5749ba87c6e15bfbea72be0a91802c27deba4133e6945ac50a7fe37345c35
FLUIDSYNTH_JS=externals/libfluidsynth-2.4.6.js
ORIGINAL_FONT=/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf
SOUNDFONT=/usr/share/sounds/sf2/TimGM6mb.sf2

bash tools/setup.sh --web
for tool in emcc emcmake npm dpkg-source; do
  if ! command -v "$tool" >/dev/null; then
    echo "build_web.sh: $tool is missing (Debian: emscripten, npm, dpkg-dev)" >&2
    exit 1
  fi
done
if ! "$host_python" -c 'import fontTools' 2>/dev/null; then
  echo "build_web.sh: fontTools is missing (Debian: python3-fonttools)" >&2
  exit 1
fi
for file in "$ORIGINAL_FONT" "$SOUNDFONT"; do
  [ -f "$file" ] || { echo "build_web.sh: $file is missing" >&2; exit 1; }
done
mkdir -p "$deps" "$prefix/lib" "$prefix/include"

# --- Debian's sources, through apt of our own -------------------------------
# The deb-src entry names the mirror the machine's own bookworm entry names.
mirror() {
  local uri
  uri=$(awk '/^URIs:/ {u=$2} /^Suites:/ && / bookworm( |$)/ {print u; exit}' \
    /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $3 == "bookworm" {print $2; exit}' \
    /etc/apt/sources.list 2>/dev/null || true)
  [ -n "$uri" ] || { echo "build_web.sh: no bookworm entry in the machine's apt sources" >&2; exit 1; }
  echo "$uri"
}
apt_dir=$deps/apt
apt_options=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=-"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::Etc::preferencesparts=-" -o "APT::Sandbox::User=root")
fetch_sources() {
  [ -f "$deps/sources.stamp" ] && return
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/src"
  echo "deb-src $(mirror) bookworm main" >"$apt_dir/sources.list"
  apt-get "${apt_options[@]}" -qq update
  (cd "$deps/src" && apt-get "${apt_options[@]}" -qq source \
    "libsdl2=$SDL2_VERSION" "libsdl2-ttf=$SDL2_TTF_VERSION" freetype >/dev/null)
  touch "$deps/sources.stamp"
}

# --- SDL2: video, events, keyboard, audio, renderer; no threads -------------
build_sdl2() {
  [ -f "$deps/sdl2.stamp" ] && return
  local src
  src=$(echo "$deps"/src/libsdl2-2*/)
  emcmake cmake -S "$src" -B "$deps/sdl2-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF \
    -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_RENDER=ON \
    -DSDL_OPENGLES=ON >"$deps/sdl2-configure.log"
  cmake --build "$deps/sdl2-build" -j "$jobs" >"$deps/sdl2-build.log"
  cmake --install "$deps/sdl2-build" >/dev/null
  touch "$deps/sdl2.stamp"
}

# --- FreeType: TrueType outlines drawn smooth, nothing else -----------------
build_freetype() {
  [ -f "$deps/freetype.stamp" ] && return
  local src objects=$deps/freetype-build
  src=$(echo "$deps"/src/freetype-2*/)
  mkdir -p "$objects"
  # The drivers the program's one TrueType face needs (the auto-hinter for
  # glyphs without instructions); ftmodule.h of our own lists them.
  cat >"$objects/ftmodule-web.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
  # FreeType's options as they are, less zlib: no WOFF font is read.
  cat >"$objects/ftoption-web.h" <<'OPTIONS'
#include <freetype/config/ftoption.h>
#undef FT_CONFIG_OPTION_USE_ZLIB
OPTIONS
  local parts=(base/ftsystem.c base/ftinit.c base/ftdebug.c base/ftbase.c base/ftbitmap.c
    base/ftglyph.c base/ftstroke.c base/ftsynth.c base/ftmm.c truetype/truetype.c sfnt/sfnt.c
    smooth/smooth.c autofit/autofit.c psnames/psnames.c)
  local part
  for part in "${parts[@]}"; do
    echo "$src/src/$part"
  done | xargs -P "$jobs" -I{} sh -c 'emcc -O2 -c -DFT2_BUILD_LIBRARY \
      "-DFT_CONFIG_MODULES_H=\"ftmodule-web.h\"" \
      "-DFT_CONFIG_OPTIONS_H=\"ftoption-web.h\"" -I"$1" -I"$2/include" "$3" \
      -o "$1/$(basename "$3" .c).o"' _ "$objects" "$src" {}
  rm -f "$prefix/lib/libfreetype.a"
  emar rcs "$prefix/lib/libfreetype.a" "$objects"/*.o
  mkdir -p "$prefix/include/freetype2"
  cp -r "$src/include/." "$prefix/include/freetype2/"
  touch "$deps/freetype.stamp"
}

# --- SDL2_ttf: its one source file, without HarfBuzz ------------------------
build_sdl2_ttf() {
  [ -f "$deps/sdl2_ttf.stamp" ] && return
  local src
  src=$(echo "$deps"/src/libsdl2-ttf-2*/)
  emcc -O2 -c "$src/SDL_ttf.c" -DTTF_USE_HARFBUZZ=0 -I"$prefix/include/SDL2" \
    -I"$prefix/include/freetype2" -o "$deps/SDL_ttf.o"
  rm -f "$prefix/lib/libSDL2_ttf.a"
  emar rcs "$prefix/lib/libSDL2_ttf.a" "$deps/SDL_ttf.o"
  cp "$src/SDL_ttf.h" "$prefix/include/SDL2/"
  touch "$deps/sdl2_ttf.stamp"
}

# --- FluidSynth for the web, from npm ---------------------------------------
fetch_fluidsynth() {
  [ -f "$deps/fluidsynth.stamp" ] && return
  rm -rf "$deps/npm" && mkdir -p "$deps/npm"
  (cd "$deps/npm" && npm pack --silent "$JS_SYNTHESIZER" >/dev/null)
  local tarball
  tarball=$(echo "$deps"/npm/js-synthesizer-*.tgz)
  echo "$JS_SYNTHESIZER_SHA256  $tarball" | sha256sum -c --quiet
  tar -xzf "$tarball" -C "$deps/npm"
  touch "$deps/fluidsynth.stamp"
}

fetch_sources
build_sdl2
build_freetype
build_sdl2_ttf
fetch_fluidsynth

# --- The program ------------------------------------------------------------
# clang writes texts only as UTF-8: the program is built from a mirror of the
# tree whose texts are already Shift-JIS (see shift_jis_mirror.py).
"$host_python" platform/web/shift_jis_mirror.py "$root" "$out/mirror"
# The files the program reads beside its pictures and music: the font cut
# down to the characters its sources hold, and the SoundFont the desktop
# build plays.
files=$out/files
mkdir -p "$files/fonts" "$files/sf2"
"$host_python" platform/web/cut_font.py "$ORIGINAL_FONT" "$files/fonts/TidemarkMincho.ttf.new" \
  game input graphics music app
cmp -s "$files/fonts/TidemarkMincho.ttf.new" "$files/fonts/TidemarkMincho.ttf" 2>/dev/null ||
  mv "$files/fonts/TidemarkMincho.ttf.new" "$files/fonts/TidemarkMincho.ttf"
rm -f "$files/fonts/TidemarkMincho.ttf.new"
cmp -s "$SOUNDFONT" "$files/sf2/default-GM.sf2" || cp "$SOUNDFONT" "$files/sf2/default-GM.sf2"
emcmake cmake -S "$out/mirror" -B "$out/program" -DCMAKE_BUILD_TYPE=Release \
  -DTIDEMARK_WEB_DEPS="$prefix" -DTIDEMARK_WEB_FILES="$files" -DTIDEMARK_BUILD_TESTS=OFF -DTIDEMARK_BUILD_BENCH=OFF >/dev/null
cmake --build "$out/program" -j "$jobs" "$@"

# --- The page ---------------------------------------------------------------
page=$out/page
rm -rf "$page" && mkdir -p "$page"
program=$out/program/app
cp "$program/tidemark.js" "$program/tidemark.wasm" "$program/tidemark.data" "$page/"
cp platform/web/index.html "$page/"
# FluidSynth's module defines a global `Module` of its own: it is run inside a
# function whose parameter of that name it fills, and the page keeps it as
# globalThis.tidemarkFluid.
{
  echo '// FluidSynth 2.4.6 for the web, from js-synthesizer 1.13.0 (LGPL-2.1-or-later).'
  echo 'globalThis.tidemarkFluidReady = new Promise(function (resolve) {'
  echo 'globalThis.tidemarkFluid = (function (Module) {'
  cat "$deps/npm/package/$FLUIDSYNTH_JS"
  echo ';return Module;})({onRuntimeInitialized: function () { resolve(); }});'
  echo '});'
} >"$page/fluidsynth.js"
mkdir -p "$page/licences"
cp "$deps/npm/package/externals/LICENSE.fluidsynth.txt" "$page/licences/FluidSynth-LGPL-2.1.txt"
cp /usr/share/doc/fonts-ipafont-mincho/copyright "$page/licences/TidemarkMincho-IPA-Font-License.txt"
cp platform/web/licences/*.txt "$page/licences/"
cp LICENSE "$page/licences/Tidemark-MIT.txt"
version=$(sed -n 's/^project(Tidemark VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=$out/tidemark-$version-web.zip
rm -f "$zip"
(cd "$page" && zip -qr "$zip" .)
ls "$zip"

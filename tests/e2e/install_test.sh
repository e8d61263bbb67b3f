#!/usr/bin/env bash
# cmake --install, laid out as Debian's games are: the game in one folder with
# its files, the tidemark command in games/, the desktop entry, the icons, the
# metainfo, the manual page and the documents; the installed command starts
# the game from anywhere, and the game finds its pictures beside itself.
# Arguments: <build dir> <output dir>.
source "$(dirname "$0")/e2e_lib.sh"
e2e_enter_xvfb "$@"
build=$1
prefix=$(mktemp -d)
cmake --install "$build" --prefix "$prefix" >/dev/null
e2e_setup "$prefix/games/tidemark" "$2"
trap 'e2e_stop_all; rm -rf "$LOCK_DIR" "$prefix"' EXIT

for f in lib/tidemark/tidemark lib/tidemark/Images/Chip.bmp lib/tidemark/Images/Frame.bmp \
         lib/tidemark/Images/Hamon.bmp lib/tidemark/Images/TMozi.bmp lib/tidemark/Images/IDI_ICON1.bmp \
         lib/tidemark/Sound/title.mid lib/tidemark/Sound/select.mid \
         share/applications/tidemark.desktop share/man/man6/tidemark.6.gz \
         share/doc/tidemark/changelog.gz share/doc/tidemark/copyright; do
    [ -f "$prefix/$f" ] || e2e_fail "not installed: $f"
done
for n in 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${n}x${n}/apps/tidemark.png
    [ -f "$icon" ] || e2e_fail "no ${n}x${n} icon"
    [ "$(identify -format '%wx%h' "$icon")" = "${n}x${n}" ] || e2e_fail "icon $icon is not ${n}x${n}"
done
[ -x "$prefix/games/tidemark" ] || e2e_fail "no tidemark command"
[ "$(readlink "$prefix/games/tidemark")" = ../lib/tidemark/tidemark ] ||
    e2e_fail "games/tidemark is not a relative link to the program"
[ ! -e "$prefix/bin" ] || e2e_fail "a bin/ folder was installed: the command belongs in games/"
desktop=$prefix/share/applications/tidemark.desktop
grep -qx 'Exec=tidemark' "$desktop" || e2e_fail "the desktop entry does not run the command"
grep -qx 'Icon=tidemark' "$desktop" || e2e_fail "the desktop entry names another icon"
report=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$report" ] || e2e_fail "desktop-file-validate: $report"

# The metainfo launches the desktop entry and gives this version's release;
# the manual page is in section 6, of this version, and reads without warning.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || e2e_fail "not one metainfo file: ${metainfo[*]}"
grep -qF '<launchable type="desktop-id">tidemark.desktop</launchable>' "${metainfo[0]}" ||
    e2e_fail "the metainfo does not launch the desktop entry"
grep -qE "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"/>" "${metainfo[0]}" ||
    e2e_fail "the metainfo has no dated release $version"
grep -qF '<project_license>MIT</project_license>' "${metainfo[0]}" ||
    e2e_fail "the metainfo does not give the game's licence, MIT"
report=$(appstreamcli validate --no-net "${metainfo[0]}" 2>&1) || e2e_fail "appstreamcli: $report"
manual=$prefix/share/man/man6/tidemark.6.gz
page=$(zcat "$manual")
grep -q '^\.TH TIDEMARK 6 ' <<<"$page" || e2e_fail "the manual page is not in section 6"
grep -qF "\"Tidemark $version\"" <<<"$page" || e2e_fail "the manual page is not of version $version"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || e2e_fail "the manual page: $warnings"

# Started by its command name from another folder, as a menu or a shell does.
PATH=$prefix/games:$PATH
(cd / && exec tidemark) >"$OUT_DIR/installed.log" 2>&1 &
GAME_PID=$!
GAME_PIDS+=("$GAME_PID")
# The title letters come from Images/TMozi.bmp beside the installed program.
e2e_title_then_escape installed
e2e_note "passed"

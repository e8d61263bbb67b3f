#!/usr/bin/env bash
# cmake --install: the game in one folder with its files, the tidemark
# command, the desktop entry and the icons; the installed command starts the
# game from anywhere, and the game finds its pictures beside itself.
# Arguments: <build dir> <output dir>.
source "$(dirname "$0")/e2e_lib.sh"
e2e_enter_xvfb "$@"
build=$1
prefix=$(mktemp -d)
cmake --install "$build" --prefix "$prefix" >/dev/null
e2e_setup "$prefix/bin/tidemark" "$2"
trap 'e2e_stop_all; rm -rf "$LOCK_DIR" "$prefix"' EXIT

for f in lib/tidemark/tidemark lib/tidemark/Images/Chip.bmp lib/tidemark/Images/Frame.bmp \
         lib/tidemark/Images/Hamon.bmp lib/tidemark/Images/TMozi.bmp \
         lib/tidemark/Sound/title.mid lib/tidemark/Sound/select.mid \
         share/applications/tidemark.desktop; do
    [ -f "$prefix/$f" ] || e2e_fail "not installed: $f"
done
for n in 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${n}x${n}/apps/tidemark.png
    [ -f "$icon" ] || e2e_fail "no ${n}x${n} icon"
    [ "$(identify -format '%wx%h' "$icon")" = "${n}x${n}" ] || e2e_fail "icon $icon is not ${n}x${n}"
done
[ -x "$prefix/bin/tidemark" ] || e2e_fail "no tidemark command"
desktop=$prefix/share/applications/tidemark.desktop
grep -qx 'Exec=tidemark' "$desktop" || e2e_fail "the desktop entry does not run the command"
grep -qx 'Icon=tidemark' "$desktop" || e2e_fail "the desktop entry names another icon"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi

# Started by its command name from another folder, as a menu or a shell does.
PATH=$prefix/bin:$PATH
(cd / && exec tidemark) >"$OUT_DIR/installed.log" 2>&1 &
GAME_PID=$!
GAME_PIDS+=("$GAME_PID")
wid=$(e2e_wait_window "$GAME_PID" Tidemark 20 "640 480")
e2e_screenshot_drawn "$wid" installed
sleep 0.3
e2e_screenshot "$wid" installed
# The title letters come from Images/TMozi.bmp beside the installed program.
e2e_expect_lit "title cells" installed 185 120 280 80 0.1
[ ! -s "$OUT_DIR/installed.log" ] || e2e_fail "the game printed: $(cat "$OUT_DIR/installed.log")"
e2e_quit_with_escape "$GAME_PID" "$wid"
e2e_note "passed"

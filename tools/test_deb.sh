#!/usr/bin/env bash
# The Debian package as a player meets it. tools/package_deb.sh builds it;
# lintian, appstreamcli and desktop-file-validate check it; apt-get installs it
# into this machine; a throw-away user starts `tidemark` from the PATH of its
# login shell under Xvfb, sees the title drawn and quits with Escape (status
# 0); apt-get purge then leaves none of the package's files behind.
#
# It changes the machine it runs on, so it runs only where that is wanted: in
# CI (CI=true) or when asked with TIDEMARK_TEST_DEB=1, as root, and never where
# a tidemark package or any of its files is present already:
#   sudo env TIDEMARK_TEST_DEB=1 bash tools/test_deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# Under Xvfb, as the throw-away user: tools/test_deb.sh --play <user> <output dir>.
play() {
    local user=$1 home
    source tests/e2e/e2e_lib.sh
    e2e_enter_xvfb --play "$@"
    OUT_DIR=$2
    mkdir -p "$OUT_DIR"
    home=$(getent passwd "$user" | cut -d: -f6)
    # A session's private runtime folder, which also holds the game's lock.
    RUNTIME_DIR=$(mktemp -d)
    chown "$user:" "$RUNTIME_DIR"
    trap 'e2e_stop_all; rm -rf "$RUNTIME_DIR"' EXIT
    # The player's own X authority, as a desktop session gives it.
    install -o "$user" -g "$(id -g "$user")" -m 600 /dev/null "$home/.Xauthority"
    xauth -f "$XAUTHORITY" nextract - "$DISPLAY" |
        runuser -u "$user" -- xauth -q -f "$home/.Xauthority" nmerge -

    # Runs a command in a login shell of the player's, with nothing of root's
    # environment. Called in a subshell of its own: setpriv, env and the shell
    # each exec the next, so the game keeps that subshell's process id.
    player() {
        cd "$home"
        exec setpriv --reuid="$user" --regid="$user" --init-groups \
            env -i HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/bash \
            DISPLAY="$DISPLAY" XAUTHORITY="$home/.Xauthority" XDG_RUNTIME_DIR="$RUNTIME_DIR" \
            SDL_AUDIODRIVER=dummy bash -l -c "$1"
    }
    local found
    found=$(player 'command -v tidemark')
    [ "$found" = /usr/games/tidemark ] || e2e_fail "the player's PATH finds tidemark at '$found'"

    player 'exec tidemark' >"$OUT_DIR/player.log" 2>&1 &
    GAME_PID=$!
    GAME_PIDS+=("$GAME_PID")
    # The title letters come from /usr/lib/tidemark/Images/TMozi.bmp.
    e2e_title_then_escape player
    e2e_note "played as $user: title drawn, status 0 after Escape"
}
if [ "${1:-}" = --play ]; then
    shift
    play "$@"
    exit 0
fi

fail() { echo "tools/test_deb.sh: $*" >&2; exit 1; }
note() { echo "-- $*"; }

[ "${CI:-}" = true ] || [ "${TIDEMARK_TEST_DEB:-}" = 1 ] ||
    fail "not run: it installs the package into this machine and removes it again;" \
         "it runs in CI (CI=true) or when asked with TIDEMARK_TEST_DEB=1"
[ "$(id -u)" -eq 0 ] || fail "not run: installing the package and making a throw-away user need root"
# Two runs on one machine (CI runs side by side, say) take turns with its
# packages: one would find the other's tidemark installed, or purge it under
# the other's player.
exec 9>/run/lock/tidemark-test-deb.lock
flock 9
status=$(dpkg-query -W -f='${db:Status-Status}' tidemark 2>/dev/null || true)
case $status in
    "" | not-installed) ;;
    *) fail "not run: a tidemark package is on this machine ($status), and it is left alone" ;;
esac

bash tools/package_deb.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-deb/CMakeCache.txt)
deb=build-deb/tidemark_${version}_amd64.deb
[ -f "$deb" ] || fail "no package $deb"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb is not of version $version"
[ "$(dpkg-parsechangelog -l app/data/changelog -S Version)" = "$version" ] ||
    fail "app/data/changelog has no entry for $version at its top"

work=$(mktemp -d)
user="" installed=""
cleanup() {
    if [ -n "$installed" ]; then
        apt-get -o DPkg::Lock::Timeout=900 purge -y -q tidemark >/dev/null || true
    fi
    if [ -n "$user" ]; then userdel --remove "$user" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Checked as Debian checks packages.
note "lintian $deb"
lintian --fail-on error,warning --info --pedantic "$deb" || fail "lintian found errors or warnings"
dpkg-deb -x "$deb" "$work/root"
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml ||
    fail "appstreamcli: the metainfo is not valid"
desktop-file-validate "$work/root/usr/share/applications/tidemark.desktop" ||
    fail "desktop-file-validate: the desktop entry is not valid"

# What the package holds from others: its copyright file puts the game under
# Expat and names every static piece of the program's link; the libraries it
# loads are packages of their own. The metainfo gives the game's licence.
objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' build-deb/CMakeCache.txt)
bash tests/packaging/deb_copyright_test.sh "$work/root/usr/share/doc/tidemark/copyright" \
    build-deb/app/tidemark.map "$objdump" build-deb LICENSE ||
    fail "the package's copyright file does not give what the package holds"
grep -qF '<project_license>MIT</project_license>' "$work"/root/usr/share/metainfo/*.metainfo.xml ||
    fail "the metainfo does not give the game's licence, MIT"

# What the package depends on: the fonts, a GM SoundFont and the libraries
# found in the program, and no tool for building.
depends=$(dpkg-deb -f "$deb" Depends)
note "Depends: $depends"
for wanted in "fonts-ipafont-mincho" "timgm6mb-soundfont | sf2-soundfont-gm" "libsdl2-2.0-0 (>= " \
              "libsdl2-ttf-2.0-0 (>= " "libfluidsynth3 (>= " "libfontconfig1 (>= " "libc6 (>= "; do
    [[ ", $depends," == *", $wanted"* ]] || fail "the package does not depend on $wanted"
done
for name in $(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//'); do
    case $name in
        *-dev | cmake | make | gcc* | g++* | clang* | pkg-config | dpkg-dev | build-essential)
            fail "the package depends on the build tool $name" ;;
    esac
done

# Nothing of it may be here already: apt would overwrite it and purge take it away.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$work/contents"
while read -r path; do
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        echo "$path" >>"$work/dirs-before"
    elif [ -e "$path" ] || [ -L "$path" ]; then
        fail "not run: $path is on this machine already, and it is left alone"
    fi
done <"$work/contents"
# Nothing but the package may come in, or its removal would leave it behind.
plan=$(apt-get -s -o DPkg::Lock::Timeout=900 install --no-install-recommends "./$deb" 2>/dev/null |
    grep -E '^(Inst|Remv|Purg) ' || true)
[ "$plan" = "$(grep -E '^Inst tidemark ' <<<"$plan")" ] && [ -n "$plan" ] ||
    fail "not run: installing the package would change more than itself:"$'\n'"$plan"

user=tidemark-player-$$
if getent passwd "$user" >/dev/null; then user=""; fail "not run: a user $user exists already"; fi
useradd --create-home --shell /bin/bash --comment "tools/test_deb.sh" "$user"
uid=$(id -u "$user")

note "apt-get install ./$deb"
installed=1
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q \
    --no-install-recommends "./$deb"
dpkg -L tidemark >"$work/listed"
for path in /usr/games/tidemark /usr/lib/tidemark/tidemark /usr/lib/tidemark/Images/TMozi.bmp \
            /usr/lib/tidemark/Sound/title.mid /usr/share/applications/tidemark.desktop \
            /usr/share/icons/hicolor/48x48/apps/tidemark.png /usr/share/man/man6/tidemark.6.gz \
            /usr/share/doc/tidemark/copyright /usr/share/doc/tidemark/changelog.gz; do
    grep -qx "$path" "$work/listed" || fail "dpkg -L does not list $path"
done
while read -r path; do
    [ -e "$path" ] || fail "listed but not installed: $path"
done <"$work/listed"
ls "$work"/root/usr/share/metainfo/ | sed 's|^|/usr/share/metainfo/|' | grep -qxFf - "$work/listed" ||
    fail "dpkg -L does not list the metainfo"
[ "$(man -w 6 tidemark)" = /usr/share/man/man6/tidemark.6.gz ] || fail "man 6 tidemark finds no page"

bash tools/test_deb.sh --play "$user" "$PWD/build-deb/test"
left=$(find /tmp /var/tmp /dev/shm -xdev -user "$uid" 2>/dev/null || true)
[ -z "$left" ] || fail "the game left files behind: $left"

note "apt-get purge tidemark"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 purge -y -q tidemark
installed=""
status=$(dpkg-query -W -f='${db:Status-Status}' tidemark 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "after purge, tidemark is $status"
touch "$work/dirs-before"
while read -r path; do
    grep -qxF "$path" "$work/dirs-before" && continue
    if [ -e "$path" ] || [ -L "$path" ]; then fail "left behind after purge: $path"; fi
done <"$work/listed"
note "passed: $deb installed, played and removed without a trace"

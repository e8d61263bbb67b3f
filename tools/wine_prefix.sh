#!/usr/bin/env bash
# Makes the private Wine prefix the Windows tests run in, once: wine_prefix.sh
# <prefix dir>. Sourced with the same argument, it only exports the
# environment a run needs (WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES, and a HOME
# of its own whose .asoundrc gives Wine an ALSA device to play into).
#
# Mono and Gecko are not wanted: the overrides keep the prefix's creation from
# asking for them. A page fault must end the faulting program at once, so the
# crash dialog is off and no debugger is attached (by default one would wait
# for someone to look at it).

wine_prefix_env() {
    local dir
    dir=$(mkdir -p "$1" && cd "$1" && pwd)
    export WINEPREFIX=$dir/prefix
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEARCH=win32
    # Wine's audio needs a sound device: ALSA's null plugin is one that takes
    # everything and needs no hardware.
    export HOME=$dir/home
    export XDG_RUNTIME_DIR=$dir/runtime
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
    # No PulseAudio here: Wine should go to ALSA straight away.
    export PULSE_SERVER=none
}

wine_prefix_make() {
    wine_prefix_env "$1"
    local stamp=$WINEPREFIX/.tidemark-ready
    [ -f "$stamp" ] && return 0
    rm -rf "$WINEPREFIX"
    echo "Making the Wine prefix $WINEPREFIX"
    wineboot --init >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    # With no Debugger value Wine starts winedbg anyway, and with Auto 0 it
    # asks in a message box first: name one that cannot start, automatically,
    # and the faulting program ends with the fault's code (5, in 8 bits).
    local aedebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
    wine reg add "$aedebug" /v Debugger /t REG_SZ /d 'no-debugger %ld %ld' /f >/dev/null 2>&1
    wine reg add "$aedebug" /v Auto /t REG_SZ /d 1 /f >/dev/null 2>&1
    # Only ALSA: the other drivers would look for servers that are not there.
    wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d alsa /f >/dev/null 2>&1
    wineserver -w
    touch "$stamp"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    [ $# -eq 1 ] || { echo "usage: $0 <prefix dir>" >&2; exit 2; }
    wine_prefix_make "$1"
else
    wine_prefix_env "$1"
fi

#!/usr/bin/env bash
# Prints what a program's link put into it from outside the project, read from
# the linker's map: one line per piece, its file name and then its path. A
# piece is an archive from which the link took at least one member holding
# code or data, or an object file it loaded whole (the start-up files).
#
# A Windows import library (libkernel32.a and the like, and the DLL half of
# libmsvcrt.a) is left out where every member taken from it is an import stub:
# such a member holds only .idata$ sections, the table by which Windows finds
# a function of its own DLL when the program starts, and no code of others.
#
# Arguments: <linker map> <objdump for the program's format> <build dir>.
set -euo pipefail
map=$1 objdump=$2 build=$(realpath "$3")

[ -s "$map" ] || { echo "static_pieces.sh: no linker map $map" >&2; exit 1; }

# The project's own pieces are named relative to the build folder or inside it.
from_others() {
    case $1 in
        /*) case $(realpath -m "$1") in "$build"/*) return 1 ;; esac; return 0 ;;
        *) return 1 ;;
    esac
}

# "archive(member)" at the start of a line of the map's first section, and
# "LOAD path" of an object file in its memory map.
members=$(awk '
    /^Archive member included/ { taking = 1; next }
    taking && /^[^ ]/ && !/^[^ (]+\.a\(/ { taking = 0 }
    taking && match($0, /^[^ (]+\.a\([^)]+\)/) { print substr($0, 1, RLENGTH) }
' "$map" | sort -u)
objects=$(awk '$1 == "LOAD" && $2 ~ /\.o$/ { print $2 }' "$map" | sort -u)
# Every program links start-up files: a map that names none is not one of GNU ld's.
[ -n "$objects" ] || { echo "static_pieces.sh: $map loads no object file" >&2; exit 1; }

declare -A printed=()
while IFS= read -r archive; do
    [ -n "$archive" ] && from_others "$archive" || continue
    taken=$(awk -v prefix="$archive(" 'index($0, prefix) == 1 {
        print substr($0, length(prefix) + 1, length($0) - length(prefix) - 1) }' <<<"$members")
    # Every member of the archive that has an .idata$ section is a stub.
    stubs=$("$objdump" -h "$archive" | awk '
        / file format / { member = $1; sub(/:$/, "", member) }
        $1 ~ /^[0-9]+$/ && $2 ~ /^\.idata\$/ { print member }' | sort -u)
    if [ -n "$(comm -23 <(sort -u <<<"$taken") <(printf '%s\n' "$stubs"))" ]; then
        name=${archive##*/}
        [ -n "${printed[$name]:-}" ] || { printed[$name]=1; printf '%s\t%s\n' "$name" "$(realpath "$archive")"; }
    fi
done < <(sed 's/(.*//' <<<"$members" | sort -u)
while IFS= read -r object; do
    [ -n "$object" ] && from_others "$object" || continue
    printf '%s\t%s\n' "${object##*/}" "$(realpath "$object")"
done <<<"$objects"

#!/usr/bin/env bash
# The zip a player unpacks, made afresh by cpack from this build: beside
# tidemark.exe lie LICENSE.txt, the game's licence, and NOTICE.txt, which
# repeats it and names every static piece the linker's map shows the link took
# from others, with the Debian source package and version each comes from and
# that package's copyright file in full.
# Arguments: <CPackConfig.cmake> <output dir> <linker map> <objdump>
#            <build dir> <LICENSE>.
set -euo pipefail
config=$1 out=$2 map=$3 objdump=$4 build=$5 licence=$6
here=$(dirname "$0")

fail() { echo "zip_notice_test.sh: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out/unpacked"
cpack -G ZIP --config "$config" -B "$out" >"$out/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$out/cpack.log")"
zips=("$out"/*.zip)
[ ${#zips[@]} -eq 1 ] && [ -f "${zips[0]}" ] || fail "cpack made no single zip: ${zips[*]}"
(cd "$out/unpacked" && cmake -E tar xf "${zips[0]}")
exe=$(find "$out/unpacked" -name tidemark.exe)
[ -n "$exe" ] || fail "no tidemark.exe in ${zips[0]}"
folder=$(dirname "$exe")
for f in LICENSE.txt NOTICE.txt; do
    [ -f "$folder/$f" ] || fail "no $f beside tidemark.exe"
done

# Both are read on Windows: CRLF line ends; compared without them.
for f in LICENSE.txt NOTICE.txt; do
    if grep -q $'[^\r]$\|^$' "$folder/$f"; then fail "$f has a line not ended by CRLF"; fi
done
licence_text=$(cat "$licence")
[ "$(tr -d '\r' <"$folder/LICENSE.txt")" = "$licence_text" ] || fail "LICENSE.txt is not $licence"
notice=$(tr -d '\r' <"$folder/NOTICE.txt")
[[ $notice == *"$licence_text"* ]] || fail "NOTICE.txt does not repeat the game's licence"

pieces=$(bash "$here/static_pieces.sh" "$map" "$objdump" "$build")
echo "-- static pieces from others: $(cut -f1 <<<"$pieces" | tr '\n' ' ')"
declare -A package_checked=()
while IFS=$'\t' read -r name path; do
    grep -qwF -- "$name" <<<"$notice" || fail "NOTICE.txt does not name $name ($path)"
    owner=$(dpkg-query -S "$path" 2>/dev/null | head -n 1) || fail "no Debian package holds $path"
    package=${owner%%[:,]*}
    [ -z "${package_checked[$package]:-}" ] || continue
    package_checked[$package]=1
    IFS=$'\t' read -r source source_version built_using < <(dpkg-query -W \
        -f='${source:Package}\t${source:Version}\t${Built-Using}\n' "$package")
    [[ $notice == *"$source $source_version"* ]] ||
        fail "NOTICE.txt does not give $name's source package, $source $source_version"
    # A cross compiler built on another package's sources names them so.
    while read -r used used_version; do
        [[ $notice == *"$used $used_version"* ]] ||
            fail "NOTICE.txt does not give the sources $package is built on, $used $used_version"
    done < <(tr ',' '\n' <<<"$built_using" | sed -n 's/^ *\([^ ]*\) (= \([^)]*\)).*/\1 \2/p')
    copyright=$(cat "/usr/share/doc/$package/copyright")
    [[ $notice == *"$copyright"* ]] ||
        fail "NOTICE.txt does not carry /usr/share/doc/$package/copyright in full"
    echo "-- $package: from $source $source_version, its copyright carried"
done <<<"$pieces"
echo "-- passed: ${zips[0]##*/} carries LICENSE.txt and a NOTICE.txt of every static piece"

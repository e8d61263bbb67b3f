#!/usr/bin/env bash
# The Debian package's copyright file, in the machine-readable format: the
# project's files (Files: *) are under Expat, the name Debian gives the MIT
# licence, held by the holders LICENSE names, with a License: Expat paragraph
# carrying LICENSE's text; and it names every static piece the linker's map
# shows the link took from others. The libraries the program loads at run time
# are packages of their own, under their own copyright files.
# Arguments: <copyright file> <linker map> <objdump> <build dir> <LICENSE>.
set -euo pipefail
copyright=$1 map=$2 objdump=$3 build=$4 licence=$5
here=$(dirname "$0")

fail() { echo "deb_copyright_test.sh: $copyright: $*" >&2; exit 1; }

[ -f "$copyright" ] || fail "missing"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "not in the machine-readable format"

# The value of <field> in the paragraph whose first field is <first>.
field_of() {
    awk -v first="$1" -v field="$2" 'BEGIN { RS = ""; FS = "\n" }
        $1 == first { for (i = 1; i <= NF; i++) if (index($i, field ": ") == 1) {
            print substr($i, length(field) + 3); exit } }' "$copyright"
}
# The text of the stand-alone paragraph "License: <name>", without its first line.
licence_paragraph() {
    awk -v first="License: $1" 'BEGIN { RS = ""; FS = "\n" }
        $1 == first { for (i = 2; i <= NF; i++) print $i; exit }' "$copyright"
}

[ "$(field_of 'Files: *' License)" = Expat ] || fail "Files: * is not under License: Expat"
holders=$(sed -n 's/^Copyright (c) //p' "$licence")
[ -n "$holders" ] || fail "$licence names no copyright holders"
[ "$(field_of 'Files: *' Copyright)" = "$holders" ] || fail "Files: * is not Copyright: $holders"
# LICENSE from its grant of permission on, as the format writes a text: each
# line indented by one space, an empty line as " .".
expected=$(sed -n '/^Permission is hereby granted/,$p' "$licence" | sed 's/^$/./; s/^/ /')
[ -n "$expected" ] || fail "$licence holds no grant of permission"
[ "$(licence_paragraph Expat)" = "$expected" ] ||
    fail "no License: Expat paragraph with the text of $licence"

pieces=$(bash "$here/static_pieces.sh" "$map" "$objdump" "$build")
echo "-- static pieces from others: $(cut -f1 <<<"$pieces" | tr '\n' ' ')"
while IFS=$'\t' read -r name path; do
    grep -qwF -- "$name" "$copyright" || fail "does not name $name ($path), linked in statically"
done <<<"$pieces"
echo "-- passed: the project's files under Expat, every static piece named"

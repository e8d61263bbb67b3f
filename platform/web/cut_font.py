#!/usr/bin/python3
"""Cuts IPA Mincho down to the characters the program can draw, for the page.

Every text the program draws is written in its own sources, so the
characters of those sources (all printable ASCII, and whatever else they
hold) are a set that covers them. The cut-down font is a derived font under
the IPA Font License: it carries neither "IPA" in its names nor IPA's
trademarks, and keeps the licence and the copyright notices of the original.

usage: cut_font.py ORIGINAL.ttf OUT.ttf SOURCE_FOLDER...
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Tidemark Mincho"
SUFFIXES = (".cpp", ".h")


def program_characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for top in folders:
        for folder, _, files in os.walk(top):
            for name in sorted(files):
                if name.endswith(SUFFIXES):
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        chars.update(ch for ch in f.read() if ord(ch) >= 0x80)
    return chars


def rename(font):
    names = font["name"]
    for record in names.names:
        if record.nameID in (1, 4, 16, 21):
            names.setName(FAMILY if record.nameID != 4 else FAMILY + " Regular", record.nameID,
                          record.platformID, record.platEncID, record.langID)
        elif record.nameID == 3:
            names.setName(FAMILY + ": cut down for Tidemark", 3, record.platformID,
                          record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName("TidemarkMincho", 6, record.platformID, record.platEncID, record.langID)
    # No name may still say IPA (the trademark notice, id 7, goes with it).
    for record in list(names.names):
        if "IPA" in record.toUnicode() and record.nameID not in (0, 13, 14):
            names.removeNames(nameID=record.nameID)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    original, out, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = True
    options.layout_features = ["*"]
    font = TTFont(original)
    cutter = subset.Subsetter(options)
    cutter.populate(text="".join(sorted(program_characters(folders))))
    cutter.subset(font)
    rename(font)
    font.save(out)


if __name__ == "__main__":
    main()

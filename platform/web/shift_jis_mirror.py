#!/usr/bin/env python3
"""Mirrors the source tree for the web build, with the program's texts stored
as Shift-JIS (code page 932).

The desktop builds ask GCC for that with -fexec-charset=CP932; Emscripten's
clang writes only UTF-8. So each character outside ASCII in the program's own
folders is written as octal escapes of its code page 932 bytes: inside a
narrow string literal that yields the very bytes GCC stores, and octal
escapes (three digits at most) cannot run into a following character as hex
ones could. The folders hold no wide literal with such characters. A
character that has no code page 932 form can only stand in a comment (GCC
would have refused it in a literal), and there it becomes '?'.

Only files whose mirrored text changed are written, so that a rebuild
recompiles only what was edited.

usage: shift_jis_mirror.py SOURCE_ROOT MIRROR_ROOT
"""
import os
import shutil
import sys

PROGRAM_FOLDERS = ("game", "input", "graphics", "music", "app")
MIRRORED = ("CMakeLists.txt", "platform", "assets", "cmake") + PROGRAM_FOLDERS
SOURCE_SUFFIXES = (".cpp", ".h")


def escaped(text):
    out = []
    for ch in text:
        if ord(ch) < 0x80:
            out.append(ch)
            continue
        try:
            data = ch.encode("cp932")
        except UnicodeEncodeError:
            out.append("?")
            continue
        out.append("".join("\\%03o" % b for b in data))
    return "".join(out)


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def mirror(source_root, mirror_root):
    wanted = set()
    for top in MIRRORED:
        start = os.path.join(source_root, top)
        paths = [start] if os.path.isfile(start) else []
        for folder, _, files in os.walk(start):
            paths += [os.path.join(folder, name) for name in files]
        for path in paths:
            rel = os.path.relpath(path, source_root)
            target = os.path.join(mirror_root, rel)
            wanted.add(target)
            with open(path, "rb") as f:
                data = f.read()
            if rel.split(os.sep)[0] in PROGRAM_FOLDERS and rel.endswith(SOURCE_SUFFIXES):
                data = escaped(data.decode("utf-8")).encode("ascii")
            write_if_changed(target, data)
    # Files gone from the tree leave the mirror too.
    for folder, _, files in os.walk(mirror_root):
        for name in files:
            path = os.path.join(folder, name)
            if path not in wanted:
                os.remove(path)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    mirror(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))

#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: small valid files of the
kinds each reader meets. Run from anywhere; the files go to fuzz/corpus/."""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- Bitmaps ----------------------------------------------------------------

def pixel(x, y):
    return ((x * 40) & 0xFF, (y * 60) & 0xFF, ((x + y) * 25) & 0xFF)


def bmp(width, height, bpp, rows, palette=b"", compression=0, masks=b"",
        header_size=40, top_down=False):
    """rows: the pixel bytes of each row, unpadded, in file order."""
    padded = b""
    for r in rows:
        padded += r + b"\0" * ((4 - len(r) % 4) % 4)
    if compression in (1, 2):  # RLE data is given whole, without padding
        padded = b"".join(rows)
    if header_size == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bpp)
    else:
        info = struct.pack("<IiiHHIIiiII", header_size, width, -height if top_down else height,
                           1, bpp, compression, len(padded), 2835, 2835,
                           len(palette) // (3 if header_size == 12 else 4), 0)
        if header_size > 40:
            extra = masks + b"\0" * (header_size - 40 - len(masks))
            info += extra[:header_size - 40]
            masks = b""
    offset = 14 + len(info) + len(masks) + len(palette)
    head = b"BM" + struct.pack("<IHHI", offset + len(padded), 0, 0, offset)
    return head + info + masks + palette + padded


def seed_bitmaps():
    w, h = 5, 3
    rows = [b"".join(bytes(reversed(pixel(x, y))) for x in range(w)) for y in reversed(range(h))]
    write("texture", "bgr24_bottom_up.bmp", bmp(w, h, 24, rows))

    w, h = 4, 4
    rows = [b"".join(bytes(reversed(pixel(x, y))) + bytes([0xFF if x else 0x80]) for x in range(w))
            for y in range(h)]
    write("texture", "bgra32_top_down.bmp", bmp(w, h, 32, rows, top_down=True))

    w, h = 6, 2
    rows = [b"".join(struct.pack("<H", (x << 11) | (y << 5) | x) for x in range(w)) for y in range(h)]
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    write("texture", "rgb565_bitfields.bmp", bmp(w, h, 16, rows, compression=3, masks=masks))

    masks = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    w, h = 3, 3
    rows = [b"".join(bytes(reversed(pixel(x, y))) + b"\x7F" for x in range(w)) for y in range(h)]
    write("texture", "argb32_v5_header.bmp",
          bmp(w, h, 32, rows, compression=3, masks=masks, header_size=124))

    palette = b"".join(bytes([i, 255 - i, (i * 7) & 0xFF, 0]) for i in range(256))
    w, h = 7, 5
    rows = [bytes((x * 30 + y * 9) & 0xFF for x in range(w)) for y in range(h)]
    write("texture", "pal8.bmp", bmp(w, h, 8, rows, palette=palette))

    palette16 = palette[:64]
    w, h = 9, 3
    rows = []
    for y in range(h):
        nibbles = [(x + y) & 15 for x in range(w)] + [0]
        rows.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, w, 2)))
    write("texture", "pal4.bmp", bmp(w, h, 4, rows, palette=palette16))

    w, h = 17, 2
    rows = [bytes([0b10110011, 0b01010101, 0b10000000]), bytes([0xFF, 0x00, 0x80])]
    write("texture", "pal1.bmp", bmp(w, h, 1, rows, palette=b"\0\0\0\0\xff\xff\xff\0"))

    # RLE8: runs, an absolute stretch, end of line, a delta, end of bitmap.
    rle = bytes([3, 1, 0, 4, 2, 3, 4, 5, 1, 6, 0, 0, 0, 2, 2, 1, 2, 7, 0, 0, 8, 9, 0, 1])
    write("texture", "rle8.bmp", bmp(8, 4, 8, [rle], palette=palette, compression=1))
    rle4 = bytes([4, 0x12, 0, 3, 0x34, 0x50, 0, 0, 6, 0x77, 0, 1])
    write("texture", "rle4.bmp", bmp(7, 2, 4, [rle4], palette=palette16, compression=2))

    w, h = 3, 2
    rows = [b"".join(bytes(reversed(pixel(x, y))) for x in range(w)) for y in range(h)]
    core_palette = b""
    write("texture", "os2_core_header.bmp", bmp(w, h, 24, rows, palette=core_palette, header_size=12))

    # The colour key: pure black texels become transparent.
    w, h = 4, 2
    rows = [b"\0\0\0" * 2 + b"\x10\x20\x30" * 2, b"\x10\x20\x30" * 2 + b"\0\0\0" * 2]
    write("texture", "keyed_black.bmp", bmp(w, h, 24, rows))


# ---- MIDI files -------------------------------------------------------------

def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def chunk(tag, body):
    return tag + struct.pack(">I", len(body)) + body


def midi(fmt, division, tracks, extra=b""):
    return chunk(b"MThd", struct.pack(">HHH", fmt, len(tracks), division)) + extra + b"".join(
        chunk(b"MTrk", t) for t in tracks)


END = b"\0\xff\x2f\0"


def seed_midis():
    tempo = b"\0\xff\x51\x03\x07\xa1\x20"
    notes = (b"\0\xc0\x0b" b"\0\x90\x3c\x64" b"\x60\x3e\x64"  # running status
             b"\x60\x3c\x00" b"\0\x3e\x00" b"\0\xb0\x40\x7f" b"\x30\xb0\x40\x00"
             b"\0\xe0\x00\x50" b"\0\xd0\x30" b"\0\xa0\x3c\x20")
    write("midi", "format0_running_status.mid", midi(0, 96, [tempo + notes + END]))

    sysex = b"\0\xf0\x05\x7e\x7f\x09\x01\xf7"
    meta = b"\0\xff\x03\x05Tide!" b"\0\xff\x58\x04\x04\x02\x18\x08"
    drums = b"\0\x99\x24\x70\x81\x00\x89\x24\x40\x00\xff\x2f\x00"
    tempo2 = b"\x83\x00\xff\x51\x03\x03\xd0\x90"
    write("midi", "format1_two_tracks.mid",
          midi(1, 480, [sysex + meta + tempo2 + END, drums],
               extra=b""))
    # An unknown chunk between the tracks is skipped.
    body = (chunk(b"MThd", struct.pack(">HHH", 1, 2, 120)) + chunk(b"MTrk", tempo + END) +
            chunk(b"XFIH", b"\1\2\3") + chunk(b"MTrk", notes + b"\x81\x40\xff\x2f\x00"))
    write("midi", "unknown_chunk.mid", body)
    # SMPTE time: 25 frames of 40 ticks.
    write("midi", "smpte_time.mid", midi(0, 0xE728, [b"\0\x90\x40\x50" + vlq(1000) + b"\x80\x40\x00" + END]))
    # A track that ends without its end-of-track event.
    write("midi", "no_end_of_track.mid", midi(0, 24, [b"\0\x90\x40\x50\x18\x80\x40\x00"]))
    # The game's own music.
    sound = os.path.join(HERE, "..", "assets", "Sound")
    for name in sorted(os.listdir(sound)):
        if name.endswith(".mid"):
            shutil.copyfile(os.path.join(sound, name), os.path.join(HERE, "corpus", "midi", name))


# ---- Shift-JIS texts --------------------------------------------------------

def sjis(code_page_pick, flags, count, out, text):
    return bytes([code_page_pick, flags]) + struct.pack("<HH", count, out) + text


def seed_texts():
    game = ["ダイレクトグラフィックスの初期化に失敗しました", "[Sound/title.mid]のロードに失敗",
            "戦艦配置数を１～９までで入力してください ： 9", "Qキー ・・・ タイトル画面へ",
            "味方艦が撃沈されました！！", "%d隻でよろしいですか？ y ／ n"]
    for i, t in enumerate(game):
        write("shift_jis", f"game_text_{i}", sjis(1, 0, 0xFFFF, 0xFFFF, t.encode("cp932")))
    write("shift_jis", "size_query", sjis(0, 0, 0xFFFF, 0, game[0].encode("cp932")))
    write("shift_jis", "halfwidth_kana", sjis(1, 0, 0, 0xFFFF, "ﾀｲﾄﾙ ｶﾞﾒﾝ abc".encode("cp932")))
    write("shift_jis", "nec_and_ibm_rows", sjis(1, 0, 0, 0xFFFF, "①②ⅰⅱ纊褜".encode("cp932")))
    write("shift_jis", "user_area", sjis(1, 0, 0, 0xFFFF, b"\xf0\x40\xf9\xfc A"))
    write("shift_jis", "broken_lead_byte", sjis(1, 0, 0, 0xFFFF, b"ab\x82\x20cd\x81"))
    write("shift_jis", "strict_broken", sjis(1, 1, 0, 0xFFFF, b"\x82\xa0\x82\xff\x80\xa0\xfd"))
    write("shift_jis", "cut_inside_character", sjis(1, 0, 3, 0xFFFF, "あい".encode("cp932")))
    write("shift_jis", "output_too_small", sjis(1, 0, 0xFFFF, 3, "しばらくお待ち下さい。".encode("cp932")))
    write("shift_jis", "utf8_with_surrogates", sjis(2, 0, 0xFFFF, 0xFFFF, "波🌊紋 ok".encode("utf-8")))
    write("shift_jis", "unknown_code_page", sjis(4, 0, 0xFFFF, 0xFFFF, b"plain"))


if __name__ == "__main__":
    seed_bitmaps()
    seed_midis()
    seed_texts()

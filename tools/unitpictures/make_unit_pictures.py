#!/usr/bin/env python3
"""Writes the pictures of the Correct Colors unit toggle into resources/effects/pictures/: picture 2
(the pencil's coordinates as 0-255) and picture 3 (as percentages), 40 x 40, framed, the unit drawn
from a 5 x 7 pixel font at twice its size.
Run from the checkout: python3 tools/unitpictures/make_unit_pictures.py"""
import os
import struct
import zlib

OUT = os.path.join("resources", "effects", "pictures")
SIZE = 40
GLYPHS = {
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "%": ["11001", "11010", "00010", "00100", "01000", "01011", "10011"],
}


def picture(text, scale):
    px = [[255] * SIZE for _ in range(SIZE)]
    for i in range(SIZE):
        px[0][i] = px[SIZE - 1][i] = px[i][0] = px[i][SIZE - 1] = 0
    width = len(text) * 6 * scale - scale
    left, top = (SIZE - width) // 2, (SIZE - 7 * scale) // 2
    for n, ch in enumerate(text):
        for r, row in enumerate(GLYPHS[ch]):
            for c, bit in enumerate(row):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            px[top + r * scale + dy][left + (n * 6 + c) * scale + dx] = 0
    return px


def png(px):
    raw = b"".join(b"\0" + bytes(v for v in row for _ in range(3)) for row in px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text, scale in (("unit-255.png", "255", 2), ("unit-percent.png", "%", 3)):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(png(picture(text, scale)))


if __name__ == "__main__":
    main()

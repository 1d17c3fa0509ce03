#!/usr/bin/env python3
"""Draws progress.png, the progress window's bar: a 211 x 14 scale whose
marks stand where the window's marker points at 0 %, 10 %, ... 100 % (the
marker runs over 201 pixels from 5 pixels in). Run it here to make the file
again after changing the drawing; it needs nothing beyond Python itself."""

import struct
import zlib

WIDTH, HEIGHT = 211, 14
TRACK_LEFT, TRACK_PIXELS = 5, 201
BORDER = (96, 104, 118)
TOP, BOTTOM = (236, 240, 246), (176, 188, 204)
MARK = (58, 64, 76)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def pixel(x, y):
    if x in (0, WIDTH - 1) or y in (0, HEIGHT - 1):
        return BORDER
    colour = mix(TOP, BOTTOM, (y - 1) / (HEIGHT - 3))
    for tenth in range(11):
        at = TRACK_LEFT + tenth * TRACK_PIXELS // 10
        tall = 6 if tenth in (0, 5, 10) else 3  # the ends and the middle stand out
        if x == at and y >= HEIGHT - 1 - tall:
            return MARK
    return colour


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    rows = b"".join(b"\0" + bytes(c for x in range(WIDTH) for c in pixel(x, y)) for y in range(HEIGHT))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open("progress.png", "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()

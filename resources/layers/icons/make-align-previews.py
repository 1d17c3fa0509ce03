#!/usr/bin/env python3
"""Draws the Align dialog's sixteen preview icons, align-<h>-<v>.png, 48 x 48:
three blocks as they end up for horizontal code h and vertical code v (0 left
or top edges, 1 centres, 2 right or bottom edges, 3 unchanged), inside the
dotted rectangle that holds them all. Run it here after changing the drawing;
it needs nothing beyond Python itself."""

import struct
import zlib

N = 48
PAPER = (255, 255, 255, 255)
EDGE = (150, 150, 150, 255)
TARGET = (120, 120, 120, 255)
# The blocks where the user left them (x, y, width, height) and their colours,
# drawn in this order so that the smaller ones stay in sight.
BLOCKS = [
    ((28, 5, 14, 21), (84, 160, 92)),
    ((5, 8, 24, 10), (206, 86, 72)),
    ((13, 29, 18, 14), (72, 112, 206)),
]
LEFT, TOP, RIGHT, BOTTOM = 5, 5, 42, 43  # the union of the blocks


def place(code, at, size, lo, hi):
    if code == 0:
        return lo
    if code == 1:
        return lo + (hi - lo - size) // 2
    if code == 2:
        return hi - size
    return at


def darker(colour):
    return tuple(c * 3 // 5 for c in colour) + (255,)


def draw(h, v):
    img = [[PAPER] * N for _ in range(N)]
    for i in range(N):
        for p in ((0, i), (N - 1, i), (i, 0), (i, N - 1)):
            img[p[1]][p[0]] = EDGE
    for x in range(LEFT - 1, RIGHT + 1):
        for y in (TOP - 1, BOTTOM):
            if x % 2 == 0:
                img[y][x] = TARGET
    for y in range(TOP - 1, BOTTOM + 1):
        for x in (LEFT - 1, RIGHT):
            if y % 2 == 0:
                img[y][x] = TARGET
    for (x, y, w, hgt), colour in BLOCKS:
        x = place(h, x, w, LEFT, RIGHT)
        y = place(v, y, hgt, TOP, BOTTOM)
        for yy in range(y, y + hgt):
            for xx in range(x, x + w):
                edge = yy in (y, y + hgt - 1) or xx in (x, x + w - 1)
                img[yy][xx] = darker(colour) if edge else colour + (255,)
    return img


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(img):
    rows = b"".join(b"\0" + bytes(c for px in row for c in px) for row in img)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    for h in range(4):
        for v in range(4):
            with open(f"align-{h}-{v}.png", "wb") as out:
                out.write(png(draw(h, v)))


if __name__ == "__main__":
    main()

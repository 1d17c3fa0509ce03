#!/usr/bin/env python3
"""Draws the mosaic dialog's four tool pictures (28 x 28): laying tiles (a row of tiles along a
curve), erasing them (the row with its middle tile gone and a cross there), colouring them (one
tile coloured) and selecting them (one tile outlined in red). Run it here to make the files again;
it needs nothing beyond Python itself."""

import struct
import zlib

SIZE = 28
BACK = (236, 236, 232)
GROUT = (150, 146, 138)
TILES = [(60, 110, 170), (70, 140, 110), (190, 150, 60), (170, 80, 70)]
RED = (230, 30, 30)

# Four tiles stepping down to the right: left, top, width, height.
BOXES = [(2, 14, 6, 6), (9, 11, 6, 6), (16, 8, 6, 6), (23, 5, 4, 6)]


def picture(kind):
    px = [[BACK] * SIZE for _ in range(SIZE)]
    for i, (l, t, w, h) in enumerate(BOXES):
        if kind == "erase" and i == 1:
            for k in range(w):
                px[t + k][l + k] = RED
                px[t + k][l + w - 1 - k] = RED
            continue
        colour = (240, 200, 40) if kind == "colour" and i == 1 else TILES[i]
        for y in range(t, t + h):
            for x in range(l, l + w):
                px[y][x] = colour
        if kind == "select" and i == 1:
            for x in range(l - 1, l + w + 1):
                px[t - 1][x] = px[t + h][x] = RED
            for y in range(t - 1, t + h + 1):
                px[y][l - 1] = px[y][l + w] = RED
    for x in range(SIZE):
        px[SIZE - 4][x] = GROUT
    return px


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write(name, px):
    rows = b"".join(b"\0" + bytes(c for p in row for c in p) for row in px)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(name, "wb") as out:
        out.write(png)


def main():
    for kind in ("lay", "erase", "colour", "select"):
        write("tool-" + kind + ".png", picture(kind))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the five 16 x 16 colour icons of the key-set buttons of the shortcuts dialog (open a set,
duplicate it, save it, write its summary, delete it) into resources/app/icons/.

Shapes are filled polygons sampled 8 x 8 times a pixel, painted back to front; the files are
written with the standard library alone so that the icons can be made again anywhere:
    python3 tools/dialogicons/make_key_set_icons.py
"""
import os
import struct
import zlib

SIZE = 16
SAMPLES = 8


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def line(x0, y0, x1, y1, width):
    """A straight stroke as a quadrilateral."""
    dx, dy = x1 - x0, y1 - y0
    length = (dx * dx + dy * dy) ** 0.5
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def render(layers):
    """layers: (rgb, [polygons]) back to front; returns rows of premultiplied-free RGBA bytes."""
    pixels = [[(0.0, 0.0, 0.0, 0.0)] * SIZE for _ in range(SIZE)]
    for rgb, polys in layers:
        for py in range(SIZE):
            for px in range(SIZE):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        x = px + (sx + 0.5) / SAMPLES
                        y = py + (sy + 0.5) / SAMPLES
                        if any(inside(p, x, y) for p in polys):
                            hits += 1
                a = hits / (SAMPLES * SAMPLES)
                if a == 0:
                    continue
                r, g, b, da = pixels[py][px]
                oa = a + da * (1 - a)
                mix = lambda s, d: (s * a + d * da * (1 - a)) / oa
                pixels[py][px] = (mix(rgb[0], r), mix(rgb[1], g), mix(rgb[2], b), oa)
    return pixels


def write_png(path, pixels):
    raw = b""
    for row in pixels:
        raw += b"\0" + bytes(int(round(c * 255)) for px in row for c in px)
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) / 255 for i in (0, 2, 4))


INK = rgb("3c4650")
PAPER = rgb("ffffff")

# An open folder: the back with its tab, the front leaning forward.
OPEN = [
    (rgb("b07a1c"), [[(1, 3), (6, 3), (7.5, 4.5), (14, 4.5), (14, 13.5), (1, 13.5)]]),
    (rgb("f2c14e"), [[(2, 4), (5.6, 4), (7, 5.5), (13, 5.5), (13, 13), (2, 13)]]),
    (rgb("b07a1c"), [[(3.5, 7), (15.5, 7), (13.5, 13.5), (1, 13.5)]]),
    (rgb("ffd86b"), [[(4.1, 7.8), (14.4, 7.8), (12.9, 12.8), (2.1, 12.8)]]),
]

# Two pages, the copy in front and lower right.
DUPLICATE = [
    (INK, [rect(1, 1, 10, 12)]),
    (rgb("dce6f2"), [rect(2, 2, 9, 11)]),
    (rgb("2f6db5"), [rect(5, 4, 15, 15)]),
    (PAPER, [rect(6, 5, 14, 14)]),
    (rgb("2f6db5"), [rect(7.5, 7, 12.5, 8), rect(7.5, 9.5, 12.5, 10.5), rect(7.5, 12, 11, 13)]),
]

# An arrow going down into a tray.
SAVE = [
    (INK, [[(1, 9), (2.5, 9), (2.5, 13), (13.5, 13), (13.5, 9), (15, 9), (15, 14.5), (1, 14.5)]]),
    (rgb("2e9b4f"), [[(6.5, 1), (9.5, 1), (9.5, 6), (12.5, 6), (8, 11), (3.5, 6), (6.5, 6)]]),
]

# A page of rows: a table with a coloured heading.
SUMMARY = [
    (INK, [rect(2, 1, 14, 15)]),
    (PAPER, [rect(3, 2, 13, 14)]),
    (rgb("7b4fb5"), [rect(4, 3, 12, 5.5)]),
    (INK, [rect(4, 7, 12, 8), rect(4, 9.5, 12, 10.5), rect(4, 12, 10, 13)]),
    (PAPER, [rect(7.5, 6.5, 8.5, 13.5)]),
]

# A red cross.
DELETE = [
    (rgb("8e1b1b"), [line(3, 3, 13, 13, 3.6), line(13, 3, 3, 13, 3.6)]),
    (rgb("e04040"), [line(3.6, 3.6, 12.4, 12.4, 2.2), line(12.4, 3.6, 3.6, 12.4, 2.2)]),
]

ICONS = {
    "key-set-open.png": OPEN,
    "key-set-duplicate.png": DUPLICATE,
    "key-set-save.png": SAVE,
    "key-set-summary.png": SUMMARY,
    "key-set-delete.png": DELETE,
}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.join(here, "..", "..", "resources", "app", "icons")
    for name, layers in ICONS.items():
        write_png(os.path.join(folder, name), render(layers))
        print("wrote", name)

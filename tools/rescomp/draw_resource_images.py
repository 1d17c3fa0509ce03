#!/usr/bin/env python3
"""Draws the small PNG images under resources/app/ (the crosshair cursor and the
program icon). Run it again after changing a drawing; the PNGs are kept in the
source tree so that the build needs no Python."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "app")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), each 0..255."""
    rows = b"".join(
        b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(rows, 9))
           + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def crosshair(x, y):
    # A black cross through (7, 7) with a white rim, open in the middle.
    on_arm = (x == 7 and abs(y - 7) >= 2) or (y == 7 and abs(x - 7) >= 2)
    near_arm = (abs(x - 7) <= 1 and abs(y - 7) >= 1) or (abs(y - 7) <= 1 and abs(x - 7) >= 1)
    if on_arm:
        return (0, 0, 0, 255)
    if near_arm:
        return (255, 255, 255, 255)
    return (0, 0, 0, 0)


def icon(x, y):
    # A warm paint disc with a dark brush stroke across it.
    cx = cy = 15.5
    d = math.hypot(x - cx, y - cy)
    coverage = max(0.0, min(1.0, 14.5 - d))
    if coverage == 0.0:
        return (0, 0, 0, 0)
    stroke = abs((x - y) + 0.5 * math.sin(x / 3.0)) < 2.2 and 6 <= x <= 26
    r, g, b = (40, 36, 60) if stroke else (236, 140 + y * 2, 48)
    return (r, g, b, int(255 * coverage))


write_png(os.path.join(ROOT, "cursors", "crosshair.png"), 16, 16, crosshair)
write_png(os.path.join(ROOT, "icons", "jotterine-32.png"), 32, 32, icon)

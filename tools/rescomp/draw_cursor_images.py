#!/usr/bin/env python3
"""Draws the cursors of resources/app/cursors/ that the shell itself shows: the
cursor over documents while a modal dialog is up, the painting cursor (also as
a colour cursor) and the eight frames of the busy cursor. Run it again after
changing a drawing; the PNGs are kept in the source tree so that the build needs
no Python."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "app", "cursors")

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def chunk(tag, data):
    body = tag + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write(path, png):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def write_rgba(name, pixel):
    """pixel(x, y) -> (r, g, b, a) over 16 x 16."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(16)) for y in range(16))
    write(os.path.join(ROOT, name),
          b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 6, 0, 0, 0))
          + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def write_indexed(name, palette, index):
    """palette: (r, g, b, a) entries in table order; index(x, y) -> entry."""
    rows = b"".join(b"\0" + bytes(index(x, y) for x in range(16)) for y in range(16))
    plte = b"".join(bytes(c[:3]) for c in palette)
    trns = bytes(c[3] for c in palette)
    write(os.path.join(ROOT, name),
          b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 3, 0, 0, 0))
          + chunk(b"PLTE", plte) + chunk(b"tRNS", trns)
          + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def ring(x, y, cx=7.0, cy=7.0):
    return math.hypot(x - cx, y - cy)


def modal_document(x, y):
    # A barred circle: documents take no clicks while a dialog waits.
    d = ring(x, y)
    on_circle = 4.5 <= d <= 6.0
    on_bar = abs((x - 7) - (y - 7)) <= 0.8 and d <= 5.0
    if on_circle or on_bar:
        return BLACK
    if 3.6 <= d <= 6.9 or (abs((x - 7) - (y - 7)) <= 1.8 and d <= 5.5):
        return WHITE
    return CLEAR


def painting_kind(x, y):
    # 0 the ring and centre dot, 1 the white rim around them, 2 clear.
    d = ring(x, y)
    if 3.5 <= d <= 4.6 or (x, y) == (7, 7):
        return 0
    if 2.6 <= d <= 5.5 or d <= 1.5:
        return 1
    return 2


def busy_frame(frame):
    # A disc of eight sectors; one black sector turns a step each frame.
    def pixel(x, y):
        d = ring(x, y, 7.5, 7.5)
        if d > 7.2:
            return CLEAR
        if d > 6.2:
            return BLACK
        sector = int(((math.atan2(y - 7.5, x - 7.5) + math.pi / 2) % (2 * math.pi)) / (math.pi / 4))
        return BLACK if sector == frame else WHITE
    return pixel


write_rgba("modal-document.png", modal_document)
write_rgba("painting.png", lambda x, y: [BLACK, WHITE, CLEAR][painting_kind(x, y)])
# The colour table: the ring's colour first (the one tinting changes), white, then clear.
write_indexed("painting-colour.png", [BLACK, WHITE, CLEAR], painting_kind)
for frame in range(8):
    write_rgba("busy-%d.png" % frame, busy_frame(frame))

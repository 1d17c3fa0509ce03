#!/usr/bin/env python3
"""Writes screen-composition.png: the screen the composition test builds, drawn
here by hand, pixel by pixel, without the code under test.

Scene (64x48, desktop 0x404040), windows in creation order:
  dialog    modal     yellow           (40,30) 20x14
  palette   floating  blue, alpha 0x80 (24,16) 20x16
  doc A     document  red              ( 4, 4) 28x20   later brought to front
  doc B     document  green            (14,10) 28x20
  hidden    document  magenta          ( 0, 0) 64x48   hidden
  doc C     document  cyan             (52,-4) 20x12   partly off screen
  hidden    floating  white            ( 0,40) 10x 8   hidden
Expected stacking, bottom to top: B, C, A, palette, dialog.

Usage: make_screen_fixture.py [scale]  (scale > 1 writes an enlarged copy for viewing to stdout)
"""
import struct
import sys
import zlib

W, H = 64, 48


def mul(a, b):  # a*b/255 rounded, as 8-bit compositing does it
    t = a * b + 0x80
    return ((t >> 8) + t) >> 8


def over(src_premul, dst):  # premultiplied RGBA over an opaque pixel
    sr, sg, sb, sa = src_premul
    return tuple(s + mul(d, 255 - sa) for s, d in zip((sr, sg, sb), dst[:3])) + (255,)


def fill(img, x0, y0, w, h, rgba):
    for y in range(max(0, y0), min(H, y0 + h)):
        for x in range(max(0, x0), min(W, x0 + w)):
            img[y][x] = over(rgba, img[y][x])


img = [[(0x40, 0x40, 0x40, 255)] * W for _ in range(H)]
fill(img, 14, 10, 28, 20, (0, 255, 0, 255))    # B
fill(img, 52, -4, 20, 12, (0, 255, 255, 255))  # C
fill(img, 4, 4, 28, 20, (255, 0, 0, 255))      # A
fill(img, 24, 16, 20, 16, (0, 0, 0x80, 0x80))  # palette, premultiplied
fill(img, 40, 30, 20, 14, (255, 255, 0, 255))  # dialog


def png(rows, w, h):
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


scale = int(sys.argv[1]) if len(sys.argv) > 1 else 1
if scale == 1:
    with open(__file__.rsplit("/", 1)[0] + "/screen-composition.png", "wb") as f:
        f.write(png(img, W, H))
else:
    big = [[img[y // scale][x // scale] for x in range(W * scale)] for y in range(H * scale)]
    sys.stdout.buffer.write(png(big, W * scale, H * scale))

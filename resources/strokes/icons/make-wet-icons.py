#!/usr/bin/env python3
"""Draws the watercolour layer's state icons for the layers list, 16 x 16: wet-still.png,
a dry drop (the layer holds no water), and wet-0.png .. wet-13.png, a drop that swells and
ripples as the layer keeps spreading. Run it here after changing the drawing; it needs nothing
beyond Python itself."""

import math
import struct
import zlib

N = 16
CLEAR = (0, 0, 0, 0)
INK = (30, 90, 170)
RIM = (20, 50, 110)


def drop(t, wet):
    """A drop whose rounded foot breathes with t (0..1 around the loop); dry ones are paler."""
    img = [[CLEAR] * N for _ in range(N)]
    swell = 0.6 * math.sin(2 * math.pi * t) if wet else 0.0
    r = 4.6 + swell
    cx, cy = 7.5, 9.5
    for y in range(N):
        for x in range(N):
            dx, dy = x - cx, y - cy
            d = math.hypot(dx, dy)
            # The body: a disc with a point above it.
            inside = d <= r or (dy < 0 and abs(dx) <= (dy + 9) * r / 9 and dy > -8.5)
            if not inside:
                continue
            edge = d > r - 1.2 and dy >= 0
            colour = RIM if edge else INK
            if not wet:
                colour = tuple(c + (255 - c) // 2 for c in colour)
            alpha = 255
            # A ripple runs out from the foot while the layer is wet.
            if wet and abs(d - (1.5 + 3.5 * t)) < 0.6 and dy >= 0:
                colour = (200, 225, 255)
            img[y][x] = colour + (alpha,)
    return img


def write_png(path, img):
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    write_png("wet-still.png", drop(0, False))
    for i in range(14):
        write_png(f"wet-{i}.png", drop(i / 14, True))

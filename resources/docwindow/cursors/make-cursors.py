#!/usr/bin/env python3
"""Draws the document window's tool cursors as 16 x 16 PNGs: black strokes with a
one-pixel white outline on a clear ground. Run it here after changing a shape."""
import math
import struct
import zlib

N = 16

ARROW = [  # the plain pointer, tip at (0, 0)
    "#",
    "##",
    "###",
    "####",
    "#####",
    "######",
    "#######",
    "####",
    "##.##",
    "#...##",
    "....##",
]


class Canvas:
    def __init__(self):
        self.ink = [[False] * N for _ in range(N)]

    def dot(self, x, y):
        if 0 <= x < N and 0 <= y < N:
            self.ink[y][x] = True

    def line(self, x0, y0, x1, y1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps))

    def head(self, x, y, dx, dy, size=3):
        # An arrowhead at (x, y) pointing along (dx, dy).
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        for s in (1, -1):
            ax = -ux * math.cos(0.7) - s * -uy * math.sin(0.7)
            ay = -uy * math.cos(0.7) - s * ux * math.sin(0.7)
            self.line(x, y, round(x + ax * size), round(y + ay * size))

    def double_arrow(self, x0, y0, x1, y1):
        self.line(x0, y0, x1, y1)
        self.head(x0, y0, x0 - x1, y0 - y1)
        self.head(x1, y1, x1 - x0, y1 - y0)

    def arc(self, cx, cy, r, start, end, arrow_at_end=True):
        steps = 48
        points = [(cx + r * math.cos(start + (end - start) * i / steps), cy + r * math.sin(start + (end - start) * i / steps))
                  for i in range(steps + 1)]
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            self.line(round(ax), round(ay), round(bx), round(by))
        if arrow_at_end:
            ex, ey = points[-1]
            px, py = points[-4]
            self.head(round(ex), round(ey), ex - px, ey - py)

    def circle(self, cx, cy, r):
        self.arc(cx, cy, r, 0, 2 * math.pi, False)

    def arrow_pointer(self):
        for y, row in enumerate(ARROW):
            for x, c in enumerate(row):
                if c == "#":
                    self.dot(x, y)

    def plus(self, cx, cy, r=2):
        self.line(cx - r, cy, cx + r, cy)
        self.line(cx, cy - r, cx, cy + r)

    def minus(self, cx, cy, r=2):
        self.line(cx - r, cy, cx + r, cy)

    def pixels(self):
        # White wherever ink is near, black on the ink itself, clear elsewhere.
        out = []
        for y in range(N):
            row = []
            for x in range(N):
                if self.ink[y][x]:
                    row.append((0, 0, 0, 255))
                elif any(self.ink[j][i] for j in range(max(0, y - 1), min(N, y + 2)) for i in range(max(0, x - 1), min(N, x + 2))):
                    row.append((255, 255, 255, 255))
                else:
                    row.append((0, 0, 0, 0))
            out.append(row)
        return out


def write_png(path, pixels):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def resize_back(c):  # top-left to bottom-right
    c.double_arrow(2, 2, 13, 13)


def resize_forward(c):  # top-right to bottom-left
    c.double_arrow(13, 2, 2, 13)


def resize_vertical(c):
    c.double_arrow(7, 1, 7, 14)


def resize_horizontal(c):
    c.double_arrow(1, 7, 14, 7)


def skew_sideways(c):  # for the top and bottom handles
    c.line(2, 4, 13, 4)
    c.head(13, 4, 1, 0)
    c.line(2, 11, 13, 11)
    c.head(2, 11, -1, 0)


def skew_up_down(c):  # for the left and right handles
    c.line(4, 2, 4, 13)
    c.head(4, 2, 0, -1)
    c.line(11, 2, 11, 13)
    c.head(11, 13, 0, 1)


def rotate(c):
    c.arc(8, 8, 6, math.pi * 0.9, math.pi * 2.4)


def page_rotation(c):
    c.arc(8, 8, 6, math.pi * 1.1, math.pi * 1.9)
    c.arc(8, 8, 6, math.pi * 0.1, math.pi * 0.9)


def layer_move(c):
    c.arrow_pointer()
    c.double_arrow(12, 8, 12, 15)
    c.double_arrow(9, 12, 15, 12)


def layer_duplicate(c):
    c.arrow_pointer()
    c.plus(12, 12, 3)


def dropper(c):
    c.line(1, 14, 9, 6)
    c.line(2, 14, 10, 6)
    c.line(9, 4, 13, 8)
    c.circle(12, 3, 2)


def magnifier(c, sign):
    c.circle(6, 6, 5)
    c.line(10, 10, 14, 14)
    c.line(11, 10, 15, 14)
    sign(6, 6)


def selection_adjust(c):
    c.arrow_pointer()
    for i in range(9, 16, 2):
        c.dot(i, 9)
        c.dot(i, 15)
        c.dot(9, i)
        c.dot(15, i)


def selection_option(c):
    c.arrow_pointer()
    c.plus(12, 12, 3)
    c.dot(9, 9)
    c.dot(15, 15)


def lasso(c, sign):
    c.arc(7, 5, 5, math.pi * 0.6, math.pi * 2.4, False)
    c.line(5, 9, 3, 14)
    sign(13, 13)


def wand(c, sign=None):  # a stick whose tip sparkles; the hot spot is the sparkle's centre
    c.line(1, 14, 8, 7)
    c.line(2, 14, 9, 7)
    c.line(11, 1, 11, 7)
    c.line(8, 4, 14, 4)
    c.dot(9, 2)
    c.dot(13, 2)
    c.dot(9, 6)
    c.dot(13, 6)
    if sign:
        sign(13, 13)


def locked_layer(c):  # a padlock: the layer under the pointer takes no paint
    for y in (8, 14):
        c.line(3, y, 12, y)
    c.line(3, 8, 3, 14)
    c.line(12, 8, 12, 14)
    c.arc(7.5, 6, 3, math.pi, math.pi * 2, False)
    c.line(4, 6, 4, 8)
    c.line(11, 6, 11, 8)
    c.dot(7, 11)
    c.dot(8, 11)


def crop_inside(c):  # the two crop corners round a mark: a click here crops
    c.line(3, 0, 3, 12)
    c.line(3, 12, 15, 12)
    c.line(0, 3, 12, 3)
    c.line(12, 3, 12, 15)
    c.line(6, 7, 9, 7)
    c.line(7, 6, 7, 9)
    c.line(8, 6, 8, 9)
    c.line(6, 8, 9, 8)


CURSORS = {
    "resize-back.png": resize_back,
    "resize-forward.png": resize_forward,
    "resize-vertical.png": resize_vertical,
    "resize-horizontal.png": resize_horizontal,
    "skew-sideways.png": skew_sideways,
    "skew-up-down.png": skew_up_down,
    "rotate.png": rotate,
    "page-rotation.png": page_rotation,
    "layer-move.png": layer_move,
    "layer-duplicate.png": layer_duplicate,
    "dropper.png": dropper,
    "zoom-in.png": lambda c: magnifier(c, c.plus),
    "zoom-out.png": lambda c: magnifier(c, c.minus),
    "selection-adjust.png": selection_adjust,
    "selection-option.png": selection_option,
    "lasso-add.png": lambda c: lasso(c, c.plus),
    "lasso-subtract.png": lambda c: lasso(c, c.minus),
    "locked-layer.png": locked_layer,
    "wand.png": wand,
    "wand-add.png": lambda c: wand(c, c.plus),
    "wand-subtract.png": lambda c: wand(c, c.minus),
    "crop-inside.png": crop_inside,
}

if __name__ == "__main__":
    for name, draw in CURSORS.items():
        canvas = Canvas()
        draw(canvas)
        write_png(name, canvas.pixels())

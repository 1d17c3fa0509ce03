#!/usr/bin/env python3
"""Draws the seven tool pictures of the liquid lens dialog (36 x 36, shown inside the tool buttons)
and their 16 x 16 colour icons into resources/builtins/pictures/ and resources/builtins/icons/,
and the lens layer's 32 x 32 icon as a pic buffer (resources/builtins/pictures/liquid-lens.hex),
with the key-set icons' renderer:
    python3 tools/dialogicons/make_lens_tool_icons.py

Shapes are drawn on a unit square and scaled to each size.
"""
import math
import os

import make_key_set_icons as icons

INK = icons.rgb("2b3440")
GLASS = icons.rgb("9cc8ec")
RIM = icons.rgb("2f6db5")
RED = icons.rgb("c83a2c")
GREEN = icons.rgb("2e9b4f")
BACK = icons.rgb("f4f4f0")


def circle(cx, cy, r, steps=40):
    return [(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps))
            for i in range(steps)]


def ring(cx, cy, r, width, steps=40):
    """A circle's outline as short strokes."""
    pts = circle(cx, cy, r, steps)
    return [icons.line(*pts[i], *pts[(i + 1) % steps], width) for i in range(steps)]


def spiral(cx, cy, turns, r0, r1, width, clockwise, steps=60):
    """A spiral from radius r0 out to r1 as short strokes; its outer end gets an arrow head."""
    sign = 1 if clockwise else -1
    pts = []
    for i in range(steps + 1):
        t = i / steps
        a = sign * 2 * math.pi * turns * t
        r = r0 + (r1 - r0) * t
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    strokes = [icons.line(*pts[i], *pts[i + 1], width) for i in range(steps)]
    (x0, y0), (x1, y1) = pts[-2], pts[-1]
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    dx, dy = dx / n, dy / n
    head = 0.16
    strokes.append([(x1 + dx * head, y1 + dy * head), (x1 - dy * head * 0.8, y1 + dx * head * 0.8),
                    (x1 + dy * head * 0.8, y1 - dx * head * 0.8)])
    return strokes


def arrow(x0, y0, x1, y1, width):
    """A stroke from (x0, y0) with its head at (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    dx, dy = dx / n, dy / n
    head = 0.13
    bx, by = x1 - dx * head, y1 - dy * head
    return [icons.line(x0, y0, bx, by, width),
            [(x1, y1), (bx - dy * head * 0.75, by + dx * head * 0.75), (bx + dy * head * 0.75, by - dx * head * 0.75)]]


def arrows(inward):
    out = []
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        near, far = 0.14, 0.42
        x0, y0 = 0.5 + near * math.cos(a), 0.5 + near * math.sin(a)
        x1, y1 = 0.5 + far * math.cos(a), 0.5 + far * math.sin(a)
        out += arrow(x1, y1, x0, y0, 0.07) if inward else arrow(x0, y0, x1, y1, 0.07)
    return out


# Create: a drop of lens glass with a plus.
CREATE = [
    (RIM, [circle(0.46, 0.54, 0.34)]),
    (GLASS, [circle(0.46, 0.54, 0.28)]),
    (GREEN, [icons.rect(0.70, 0.08, 0.80, 0.40), icons.rect(0.59, 0.19, 0.91, 0.29)]),
]
# Erase: the drop struck through.
ERASE = [
    (RIM, [circle(0.5, 0.5, 0.34)]),
    (GLASS, [circle(0.5, 0.5, 0.28)]),
    (RED, [icons.line(0.18, 0.82, 0.82, 0.18, 0.12)]),
]
# Brush: a round brush laying a glassy stroke.
BRUSH = [
    (GLASS, [icons.line(0.12, 0.86, 0.56, 0.42, 0.20)]),
    (RIM, [icons.line(0.48, 0.50, 0.66, 0.32, 0.16)]),
    (INK, [icons.line(0.62, 0.36, 0.90, 0.08, 0.10)]),
]
TWIRL_CW = [(RIM, spiral(0.5, 0.5, 1.6, 0.04, 0.36, 0.08, True))]
TWIRL_CCW = [(RIM, spiral(0.5, 0.5, 1.6, 0.04, 0.36, 0.08, False))]
# Bulge and pinch: a drop with arrows leaving it or coming into it.
BULGE = [(GLASS, [circle(0.5, 0.5, 0.16)]), (RIM, arrows(False))]
PINCH = [(GLASS, [circle(0.5, 0.5, 0.16)]), (RIM, arrows(True))]

# By tool, in the order of the dialog's buttons; the pictures' numbers follow the dialog's own
# order (the brush's picture is 15204, the clockwise twirl's 15203), the icons' the buttons'.
TOOLS = [
    ("create", CREATE),
    ("erase", ERASE),
    ("brush", BRUSH),
    ("twirl-cw", TWIRL_CW),
    ("twirl-ccw", TWIRL_CCW),
    ("bulge", BULGE),
    ("pinch", PINCH),
]

# The layer's icon: the drop over a checked ground that it bends.
LAYER_ICON = [
    (icons.rgb("d8d8d8"), [icons.rect(0, 0, 0.5, 0.5), icons.rect(0.5, 0.5, 1, 1)]),
    (RIM, [circle(0.5, 0.5, 0.42)]),
    (GLASS, [circle(0.5, 0.5, 0.36)]),
    (icons.rgb("e8f4ff"), [circle(0.38, 0.36, 0.10)]),
]


def scaled(layers, size):
    return [(colour, [[(x * size, y * size) for x, y in poly] for poly in polys]) for colour, polys in layers]


def draw(layers, size, background=None):
    icons.SIZE = size
    if background:
        layers = [(background, [icons.rect(0, 0, 1, 1)])] + layers
    return icons.render(scaled(layers, size))


def write_pic_buffer(path, pixels):
    """A pic buffer: top, left, bottom, right as big-endian 16-bit words, then 0xMMRRGGBB pixels,
    the top byte 0 opaque and 255 clear."""
    size = len(pixels)
    lines = ["# The liquid lens layer's icon, written by tools/dialogicons/make_lens_tool_icons.py: a pic",
             "# buffer (top, left, bottom, right, then %d x %d pixels 0xMMRRGGBB, 0 opaque)." % (size, size),
             "0000 0000 %04X %04X" % (size, size)]
    for row in pixels:
        words = []
        for r, g, b, a in row:
            m = 255 - int(round(a * 255))
            words.append("%02X%02X%02X%02X" % (m, int(round(r * 255)), int(round(g * 255)), int(round(b * 255))))
        lines.append(" ".join(words))
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.join(here, "..", "..", "resources", "builtins")
    for folder in ("pictures", "icons"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    for name, layers in TOOLS:
        icons.write_png(os.path.join(root, "pictures", "lens-%s.png" % name), draw(layers, 36, BACK))
        icons.write_png(os.path.join(root, "icons", "lens-%s.png" % name), draw(layers, 16))
        print("wrote lens-%s" % name)
    write_pic_buffer(os.path.join(root, "pictures", "liquid-lens.hex"), draw(LAYER_ICON, 32))
    print("wrote liquid-lens.hex")

#!/usr/bin/env python3
"""Draws the colour mixer's cursors as 16 x 16 PNGs in the document cursors' style (black
strokes, a white outline, a clear ground), with the drawing helpers of that script. Run it here
after changing a shape."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "doc_cursors", os.path.join(HERE, "..", "..", "docwindow", "cursors", "make-cursors.py"))
doc = importlib.util.module_from_spec(spec)
spec.loader.exec_module(doc)


def hand(c, closed):  # the pan tool: fingers up when open, curled when it holds the pad
    top = 6 if closed else 2
    for x in (4, 7, 10):
        c.line(x, top, x, 9)
        c.line(x + 2, top, x + 2, 9)
        c.line(x, top - 1, x + 2, top - 1) if not closed else c.line(x, top, x + 2, top)
    c.line(2, 8, 4, 11) if not closed else c.line(3, 8, 4, 10)
    c.line(4, 11, 5, 14)
    c.line(5, 14, 12, 14)
    c.line(12, 14, 13, 9)


def brush(c):  # the paint tool: a round brush whose tip is the hot spot
    c.line(1, 14, 4, 11)
    c.line(2, 14, 4, 12)
    c.line(1, 13, 3, 11)
    c.line(4, 11, 6, 9)
    c.line(6, 9, 14, 1)
    c.line(7, 10, 15, 2)


def finger(c):  # the smear tool: a pointing finger dragging through paint
    c.line(1, 1, 6, 6)
    c.line(3, 0, 8, 5)
    c.line(0, 3, 5, 8)
    c.line(5, 8, 9, 12)
    c.line(8, 5, 12, 9)
    c.line(9, 12, 14, 12)
    c.line(12, 9, 14, 12)


def loader(c):  # the brush loader: a brush dipped into a well
    brush(c)
    c.circle(11, 12, 3)


CURSORS = {
    "pan-hand.png": lambda c: hand(c, False),
    "pan-hand-closed.png": lambda c: hand(c, True),
    "mixer-brush.png": brush,
    "mixer-smear.png": finger,
    "brush-loader.png": loader,
}

if __name__ == "__main__":
    for name, draw in CURSORS.items():
        canvas = doc.Canvas()
        draw(canvas)
        doc.write_png(os.path.join(HERE, name), canvas.pixels())

#!/usr/bin/env python3
"""Writes the copy arrow cursor, shown while a dragged brush would be copied where it is: the
program's standard arrow with a plus in a box below and right of it, to
resources/app/cursors/copy-arrow.png (black, white and transparent; the hot spot is the tip, 1,1).
    python3 tools/dialogicons/make_copy_arrow_cursor.py
"""
import os
import struct
import zlib

# The standard arrow's image and mask, one 16-bit row each, leftmost pixel in the high bit.
ARROW = [0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80,
         0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000]
MASK = [0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00, 0xFF80, 0xFFC0,
        0xFFC0, 0xFE00, 0xEF00, 0xCF00, 0x0780, 0x0780, 0x0380]
# The box with its plus, black on white, its top left at (9, 9); a white rim goes round it.
BOX = ["#######",
       "#.....#",
       "#..#..#",
       "#.###.#",
       "#..#..#",
       "#.....#",
       "#######"]
BOX_AT = 9


def main():
    grid = [[" "] * 16 for _ in range(16)]
    for y in range(16):
        for x in range(16):
            bit = 0x8000 >> x
            if ARROW[y] & bit:
                grid[y][x] = "#"
            elif MASK[y] & bit:
                grid[y][x] = "."
    for y in range(BOX_AT - 1, 16):
        for x in range(BOX_AT - 1, 16):
            if grid[y][x] == " ":
                grid[y][x] = "."
    for dy, row in enumerate(BOX):
        for dx, ch in enumerate(row):
            grid[BOX_AT + dy][BOX_AT + dx] = ch
    colours = {"#": (0, 0, 0, 255), ".": (255, 255, 255, 255), " ": (0, 0, 0, 0)}
    raw = b"".join(b"\0" + bytes(c for ch in row for c in colours[ch]) for row in grid)
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "..", "resources", "app", "cursors", "copy-arrow.png")
    with open(path, "wb") as out:
        out.write(png)
    print("\n".join("".join(row) for row in grid))


if __name__ == "__main__":
    main()

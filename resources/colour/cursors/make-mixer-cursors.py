#!/usr/bin/env python3
"""Draws the colour mixer pad's own cursors (pan, paint, smear, brush loader) as 16 x 16 PNGs from the shapes below: '#' black ink,
the ink gets a one-pixel white outline on a clear ground. Run it here after changing a shape."""
import struct
import zlib

N = 16

SHAPES = {
    # The pan tool: an open hand.
    "mixer-pan.png": [
        "                ",
        "      ##        ",
        "   ## # # ##    ",
        "   # ## # # #   ",
        "   #  # # # #   ",
        "    # # # # #   ",
        " ## # # # # #   ",
        " #  #       #   ",
        " #          #   ",
        "  #         #   ",
        "  #        #    ",
        "   #       #    ",
        "    #     #     ",
        "     #    #     ",
        "     ######     ",
        "                ",
    ],
    # The paint tool: a loaded brush, its tip at the bottom left.
    "mixer-paint.png": [
        "             ## ",
        "            ### ",
        "           ###  ",
        "          ###   ",
        "         ###    ",
        "        ###     ",
        "       ###      ",
        "      # #       ",
        "     #  #       ",
        "    ###         ",
        "   #####        ",
        "  ######        ",
        "  #####         ",
        " #####          ",
        " ###            ",
        "##              ",
    ],
    # The smear tool: a finger pushing paint, its tip at the bottom left.
    "mixer-smear.png": [
        "          ###   ",
        "         #   #  ",
        "        #     # ",
        "       #     #  ",
        "      #     #   ",
        "     #     #    ",
        "    #     #     ",
        "   #     #      ",
        "  #     #       ",
        " #     #        ",
        " #    #         ",
        "  ####          ",
        "                ",
        " ## # ## #      ",
        "# ## # ## #     ",
        "                ",
    ],
    # The brush loader: a brush over a square of the pad it loads from.
    "mixer-loader.png": [
        "             ## ",
        "            ### ",
        "           ###  ",
        "          ###   ",
        "         ###    ",
        "        # #     ",
        "       #  #     ",
        "      ###       ",
        "     ####       ",
        "########        ",
        "#  ##  #        ",
        "#      #        ",
        "#      #        ",
        "#      #        ",
        "#      #        ",
        "########        ",
    ],
}


def pixels(shape):
    ink = [[shape[y][x] == "#" for x in range(N)] for y in range(N)]
    out = []
    for y in range(N):
        row = []
        for x in range(N):
            if ink[y][x]:
                row.append((0, 0, 0, 255))
            elif any(0 <= y + dy < N and 0 <= x + dx < N and ink[y + dy][x + dx]
                     for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                row.append((255, 255, 255, 255))
            else:
                row.append((0, 0, 0, 0))
        out.append(row)
    return out


def write_png(path, rows):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


for name, shape in SHAPES.items():
    assert len(shape) == N and all(len(r) == N for r in shape), name
    write_png(name, pixels(shape))

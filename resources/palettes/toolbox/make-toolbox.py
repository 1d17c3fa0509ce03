#!/usr/bin/env python3
"""Writes the Toolbox: toolbox.rec, its description (see src/palettes/iconbuttons/Toolbox.h), and
icons/tool-<id>.hex, one 'T3PC' picture a tool (id 2000 + the tool's number).

The tools are those of src/docwindow/tools/ToolIds.def that have a toolbox name; the subtool
groups of src/docwindow/tools/ToolSubtools.h whose named members follow one another share a slot
as a mirror group (the first member shows until another is picked from the slot's pop-up). Every
button is an icon button of the one tool group, its id the tool's number, its position the
number less 1. The group's first button, the brush (which has no toolbox name), stands hidden in
the group's update category "Current Tool".

A 'T3PC' picture is a pic buffer: the rectangle (top, left, bottom, right, 16 bits each) and every
pixel as 0xTTRRGGBB, most significant byte first (the resource reader turns it to the program's
order); the top byte is the transparency (0 shows the pixel, 255 leaves what is under it)."""
import math
import pathlib
import re

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
ICON = 20          # icon side
BUTTON = 28        # button side
GAP = 2
COLUMNS = 2
PICTURE_BASE = 2000
ICON_TYPE = 2
CLICKABLE_PINNED = 0x8000000 | 0x800 | 0x200
MIRROR = 0x2000


def tools():
    out = {}
    for m in re.finditer(r'^TOOL\((\d+),\s*\w+,\s*"([^"]*)"', (ROOT / "src/docwindow/tools/ToolIds.def").read_text(), re.M):
        if m.group(2):
            out[int(m.group(1))] = m.group(2)
    return out


def subtool_groups():
    text = (ROOT / "src/docwindow/tools/ToolSubtools.h").read_text()
    table = text[text.index("kSubtoolGroups"):]
    return [[int(x) for x in g.split(",")] for g in re.findall(r"\{\{([\d,\s]+)\},\s*\d+\}", table)]


# Icons: shapes drawn in dark grey on a clear ground, 4 × 4 samples a pixel.
INK = (0x30, 0x30, 0x30)
ACCENT = (0x2F, 0x6F, 0xC8)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = 0 if dx == dy == 0 else max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def polyline(points, width=1.4, closed=False):
    pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
    return lambda x, y: any(seg_dist(x, y, *a, *b) <= width / 2 for a, b in pairs)


def dashed(points, width=1.4, dash=2.5):
    pairs = list(zip(points, points[1:] + points[:1]))

    def inside(x, y):
        along = 0.0
        for (ax, ay), (bx, by) in pairs:
            length = math.hypot(bx - ax, by - ay)
            if seg_dist(x, y, ax, ay, bx, by) <= width / 2:
                t = ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / (length * length)
                if int((along + t * length) / dash) % 2 == 0:
                    return True
            along += length
        return False
    return inside


def ring(cx, cy, rx, ry, width=1.4, dash=None, start=0.0, end=2 * math.pi):
    def inside(x, y):
        a = math.atan2((y - cy) / ry, (x - cx) / rx) % (2 * math.pi)
        if not (start <= a <= end):
            return False
        r = math.hypot((x - cx) / rx, (y - cy) / ry)
        if abs(r - 1) * min(rx, ry) > width / 2:
            return False
        return dash is None or int(a * min(rx, ry) / dash) % 2 == 0
    return inside


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def polygon(points):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def ellipse_points(cx, cy, rx, ry, n=32):
    return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]


ICONS = {
    # Move: a four-way arrow.
    2: [(polyline([(10, 2.5), (10, 17.5)]), INK), (polyline([(2.5, 10), (17.5, 10)]), INK),
        (polygon([(10, 1), (7, 5), (13, 5)]), INK), (polygon([(10, 19), (7, 15), (13, 15)]), INK),
        (polygon([(1, 10), (5, 7), (5, 13)]), INK), (polygon([(19, 10), (15, 7), (15, 13)]), INK)],
    # Rectangular selection: a dashed square.
    3: [(dashed([(3, 4), (17, 4), (17, 16), (3, 16)]), INK)],
    # Oval selection: a dashed ellipse.
    4: [(ring(10, 10, 7.5, 6, dash=1.6), INK)],
    # Lasso: a loop with its tail.
    5: [(ring(10, 8, 7, 5), INK), (polyline([(5, 12), (6, 15), (4, 18)]), INK)],
    # Crop: two crossing corners.
    7: [(polyline([(5, 1.5), (5, 15), (18.5, 15)]), INK), (polyline([(1.5, 5), (15, 5), (15, 18.5)]), INK)],
    # Selection adjuster: a dashed selection with its corner hot spots and a pointer over it.
    8: [(dashed([(3, 3), (14, 3), (14, 13), (3, 13)], width=1.2), INK),
        (polygon([(1.5, 1.5), (4.5, 1.5), (4.5, 4.5), (1.5, 4.5)]), ACCENT),
        (polygon([(12.5, 1.5), (15.5, 1.5), (15.5, 4.5), (12.5, 4.5)]), ACCENT),
        (polygon([(1.5, 11.5), (4.5, 11.5), (4.5, 14.5), (1.5, 14.5)]), ACCENT),
        (polygon([(9, 7), (9, 19), (11.8, 16.4), (14, 19.6), (15.8, 18.6), (13.6, 15.4), (17.4, 15.2)]), INK)],
    # Eyedropper: a slanted pipette with a drop.
    27: [(polyline([(4, 16), (13, 7)], width=2.4), INK), (polygon([(12, 4), (16, 8), (18, 6), (14, 2)]), INK),
         (disc(3.5, 17.5, 1.6), ACCENT)],
    # Fill: a tipped bucket pouring.
    28: [(polyline([(4, 8), (10, 2.5), (17, 9.5), (11, 15.5), (4, 8)]), INK),
         (polygon([(4, 8), (17, 9.5), (11, 15.5)]), INK), (disc(17, 15, 2.2), ACCENT)],
    # Zoom: a magnifier.
    29: [(ring(8, 8, 5.5, 5.5, width=1.8), INK), (polyline([(12, 12), (18, 18)], width=2.8), INK)],
    # Pan: an open hand (palm and four fingers).
    30: [(polygon([(5, 10), (15, 10), (14.5, 17), (6.5, 17)]), INK),
         (polyline([(6, 11), (6, 5)], width=2.2), INK), (polyline([(8.7, 10), (8.7, 2.5)], width=2.2), INK),
         (polyline([(11.4, 10), (11.4, 3)], width=2.2), INK), (polyline([(14, 11), (14, 5.5)], width=2.2), INK),
         (polyline([(15, 13), (18, 9.5)], width=2.2), INK)],
    # Rotate: a circular arrow around the page.
    31: [(ring(10, 10, 7, 7, start=0.6, end=2 * math.pi - 0.2), INK), (polygon([(15, 8), (19.5, 8.5), (17.5, 4)]), INK),
         (polyline([(7, 7), (13, 7), (13, 13), (7, 13)], closed=True, width=1.2), ACCENT)],
}


def icon_pixels(tool):
    shapes = ICONS[tool]
    pixels = []
    for y in range(ICON):
        for x in range(ICON):
            cover, colour = 0, INK
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    for inside, c in reversed(shapes):
                        if inside(px, py):
                            cover += 1
                            colour = c
                            break
            alpha = round(255 * cover / 16)
            pixels.append((255 - alpha) << 24 | colour[0] << 16 | colour[1] << 8 | colour[2])
    return pixels


def be16(v):
    return f"{v & 0xFFFF:04X}"


def be32(v):
    return f"{v & 0xFFFFFFFF:08X}"


def write_icon(tool):
    lines = [f"# generated by make-toolbox.py: tool {tool}",
             " ".join(be16(v) for v in (0, 0, ICON, ICON))]
    px = icon_pixels(tool)
    for row in range(ICON):
        lines.append(" ".join(be32(p) for p in px[row * ICON:(row + 1) * ICON]))
    (HERE / "icons").mkdir(exist_ok=True)
    (HERE / "icons" / f"tool-{tool}.hex").write_text("\n".join(lines) + "\n")


def pstr_fixed(text, size):
    raw = text.encode()
    return [f'pstr "{text}"'] + ([f"pad {size - 1 - len(raw)}"] if size - 1 - len(raw) else [])


def button(tool, name, rect, picture, selected=False, hidden=False, category=""):
    top, left, bottom, right = rect
    out = [f"# {name or 'hidden'} (tool {tool})",
           f"i16 {tool} {ICON_TYPE}", f"u32 {CLICKABLE_PINNED:#x}", "i16 0 0",
           f"i16 {top} {left} {bottom} {right}", f"i16 {top} {left} {bottom} {right}", "i16 0 0 0 0", "i16 0 0 0 0"]
    out += pstr_fixed(name, 32)
    out += [f"i16 {picture}", f"u8 0 {1 if selected else 0}", f"i8 {-1 if hidden else 0}", "u8 0",
            f"i16 {tool - 1} 0 -1", "pad 64"]
    out += pstr_fixed(category, 64)
    return out


def main():
    named = tools()
    mirrors = []
    for members in subtool_groups():
        run = [t for t in members if t in named]
        # A slot's pop-up picks by position from its first member: the members must follow one another.
        if len(run) > 1 and run == list(range(run[0], run[0] + len(run))):
            mirrors.append(run)
    stacked = {t: m for m in mirrors for t in m}
    slots = []
    for tool in sorted(named):
        if tool in stacked and stacked[tool][0] != tool:
            continue
        slots.append(stacked.get(tool, [tool]))
    rows = (len(slots) + COLUMNS - 1) // COLUMNS
    width = COLUMNS * BUTTON + (COLUMNS + 1) * GAP
    height = rows * BUTTON + (rows + 1) * GAP
    last = max(named)

    rec = ["# generated by make-toolbox.py: the Toolbox (palette 1)",
           f"u16 {width} {height}", f"u16 {1 + len(mirrors)}",
           "# the tools: ids 1 and up, the brush first", f"i16 1 {last} 0 -1", 'pstr "Set Tool"', 'pstr "Tool"']
    for m in mirrors:
        rec += [f"# the slot of tools {', '.join(map(str, m))}", f"i16 {m[0]} {len(m)} {MIRROR:#x} -1", 'pstr ""',
                'pstr ""']
    objects = []
    # The brush, hidden: it stands in the category for the group and shows selected to nobody.
    objects.append(button(1, "", (GAP, GAP, GAP + BUTTON, GAP + BUTTON), -1, selected=True, hidden=True,
                          category="Current Tool"))
    for i, slot in enumerate(slots):
        row, column = divmod(i, COLUMNS)
        top, left = GAP + row * (BUTTON + GAP), GAP + column * (BUTTON + GAP)
        for tool in slot:
            objects.append(button(tool, named[tool], (top, left, top + BUTTON, left + BUTTON), PICTURE_BASE + tool))
    rec.append(f"u16 {len(objects)}")
    for o in objects:
        rec += o
    (HERE / "toolbox.rec").write_text("\n".join(rec) + "\n")

    manifest = []
    for tool in sorted(named):
        write_icon(tool)
        manifest.append(f'T3PC    {PICTURE_BASE + tool} "{named[tool]} icon"  toolbox/icons/tool-{tool}.hex')
    print("\n".join(manifest))


if __name__ == "__main__":
    main()

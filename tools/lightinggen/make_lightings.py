#!/usr/bin/env python3
"""Writes the built-in lighting setups of Apply Lighting into resources/effects/lightings/: the
sample picture ('PICT' 128, a PNG), each setup's 'LITE' record (.rec) and its 'LITP' thumbnail,
the sample lit by it (.hex, big-endian header words then red, green and blue bytes).
Run from the checkout: python3 tools/lightinggen/make_lightings.py"""
import math
import os
import struct
import zlib

OUT = os.path.join("resources", "effects", "lightings")
SIZE = 64
WHITE = 0xFFFFFF

# name, file, exposure, ambient (r, g, b), lights (x, y, dist, elevation degrees, azimuth
# degrees (0 = towards the right, 90 = downwards), spread degrees, brightness, colour)
SETUPS = [
    ("Spotlight", "spotlight", 1.0, (0.2, 0.2, 0.2), [(0.5, 0.5, 2.0, 60, 225, 40, 1.2, WHITE)]),
    ("Two Lamps", "two-lamps", 1.0, (0.25, 0.25, 0.25),
     [(0.25, 0.4, 2.0, 45, 180, 60, 0.9, WHITE), (0.75, 0.6, 2.0, 45, 0, 60, 0.9, WHITE)]),
    ("Warm and Cool", "warm-and-cool", 1.0, (0.2, 0.2, 0.25),
     [(0.3, 0.3, 2.5, 50, 225, 70, 1.0, 0xFFC080), (0.7, 0.7, 2.5, 50, 45, 70, 0.8, 0x80A0FF)]),
    ("Footlights", "footlights", 1.1, (0.15, 0.15, 0.15),
     [(x, 0.8, 1.5, 30, 90, 50, 0.7, 0xFFF0D0) for x in (0.2, 0.5, 0.8)]),
    ("Soft Glow", "soft-glow", 1.0, (0.45, 0.45, 0.45), [(0.5, 0.4, 4.0, 80, 270, 90, 0.6, 0xFFFFE0)]),
]


def sample():
    """A sky, a ground and a red ball: colours every light shows."""
    px = []
    for y in range(SIZE):
        for x in range(SIZE):
            if (x - 30) ** 2 + (y - 30) ** 2 < 14 ** 2:
                c = (220, 60, 50)
            elif y < 40:
                c = (120 + y, 170 + y, 235)
            else:
                c = (90, 160 - (y - 40), 70)
            px.append(c)
    return px


def png(px):
    raw = b"".join(b"\0" + bytes(v for c in px[y * SIZE:(y + 1) * SIZE] for v in c) for y in range(SIZE))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def lights_of(setup):
    out = []
    for (x, y, dist, elev, az, spread, bright, colour) in setup[4]:
        e, a = math.radians(elev), math.radians(az)
        out.append((x, y, dist, math.cos(e) * math.cos(a), math.cos(e) * math.sin(a), math.sin(e),
                    math.radians(spread), bright, colour))
    return out


def lit(px, setup):
    exposure, ambient = setup[2], setup[3]
    out = []
    prepared = []
    for (x, y, dist, vx, vy, vz, spread, bright, colour) in lights_of(setup):
        reach = dist * SIZE
        lx, ly, lz = x * SIZE + vx * reach, y * SIZE + vy * reach, vz * reach
        cs = math.cos(spread)
        norm = (reach * reach / (lz / reach)) / (1 - cs)
        power = [((colour >> s) & 0xFF) * bright / 255 for s in (16, 8, 0)]
        prepared.append((lx, ly, lz, vx, vy, vz, cs, norm, power))
    for r in range(SIZE):
        for c in range(SIZE):
            total = list(ambient)
            for (lx, ly, lz, vx, vy, vz, cs, norm, power) in prepared:
                d = (lx - c, ly - r, lz)
                d2 = d[0] ** 2 + d[1] ** 2 + d[2] ** 2
                inv = 1 / math.sqrt(d2)
                k = (d[0] * vx + d[1] * vy + d[2] * vz) * inv
                if k >= cs:
                    w = inv ** 3 * lz * (k - cs) * norm
                    total = [t + w * p for t, p in zip(total, power)]
            out.append(tuple(min(255, max(0, int(v * t * exposure + 0.5))) for v, t in zip(px[r * SIZE + c], total)))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    px = sample()
    with open(os.path.join(OUT, "sample.png"), "wb") as f:
        f.write(png(px))
    for setup in SETUPS:
        name, stem = setup[0], setup[1]
        lines = ["# The built-in lighting \"%s\": exposure, ambient light and its lights." % name,
                 "u16 0", "i16 %d" % len(setup[4]), "f32 %r %r %r %r" % ((setup[2],) + setup[3]), "pad 40"]
        for light in lights_of(setup):
            lines.append("u32 0")
            lines.append("f32 " + " ".join("%.6f" % v for v in light[:8]))
            lines.append("u32 0x%08X" % (0xFF000000 | light[8]))
            lines.append("pad 40")
        with open(os.path.join(OUT, stem + ".rec"), "w") as f:
            f.write("\n".join(lines) + "\n")
        thumb = lit(px, setup)
        body = struct.pack(">hhhhh", 1, 0, 0, SIZE, SIZE) + bytes(v for c in thumb for v in c)
        hexed = body.hex()
        with open(os.path.join(OUT, stem + "-thumbnail.hex"), "w") as f:
            f.write("\n".join(hexed[i:i + 96] for i in range(0, len(hexed), 96)) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the Brush Creator's sample strokes ('STRK' 1 to 4) as resource records.

Each is a pen stroke as the stroke recorder keeps it: a count, then per point x, y (16.16
pixels), ticks, pressure (16.16), tilt, bearing, wheel and rotation. The shapes are a gentle
S across the preview with the pressure rising and falling the way a pen stroke does, sized to
the previews that show them: 1 the randomizer's items, 2 the transposer's steps, 3 the main
preview, 4 a short curl.
"""
import math
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "resources" / "brushlab" / "strokes"

# id: (points, width, height, turns, what)
STROKES = {
    1: (80, 130, 18, 1.0, "the randomizer's items"),
    2: (120, 220, 20, 1.5, "the transposer's steps"),
    3: (160, 220, 46, 1.0, "the main preview"),
    4: (120, 90, 40, 2.0, "a short curl"),
}


def fixed(v):
    return int(round(v * 65536))


def write(stroke_id, n, width, height, turns, what):
    lines = [
        f"# 'STRK' {stroke_id}: {what}, written by tools/brushlab/make_sample_strokes.py.",
        "# count, then per point x y ticks pressure tilt bearing wheel rotation.",
        f"i16 {n}",
    ]
    for i in range(n):
        t = i / (n - 1)
        x = (t - 0.5) * width
        y = 0.5 * height * math.sin(2 * math.pi * turns * t)
        # Pressure rises over the first fifth, holds and tails off at the end.
        pressure = min(1.0, 0.25 + 3.75 * t) * min(1.0, 0.2 + 4.0 * (1 - t))
        tilt = fixed(0.3)
        bearing = fixed(0.125 + 0.05 * t)
        lines.append(f"i32 {fixed(x)} {fixed(y)} {i} {fixed(pressure)} {tilt} {bearing} {fixed(1.0)} 0")
    (OUT / f"stroke-{stroke_id}.rec").write_text("\n".join(lines) + "\n")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for stroke_id, spec in STROKES.items():
        write(stroke_id, *spec)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the speckle point set of the static bristle brush as a resource record.

The bristle dab repeats the unit square endlessly, so the points are spread over
it as a torus: a Poisson-disc set (Bridson's method, distances measured across
the wrap) with no two points closer than MIN_DIST. Each record holds x, y and the
squared distance to the nearest neighbour (also across the wrap), every value an
unsigned 32-bit fraction of 2**32, big-endian as the record compiler writes them.

Usage: make_speckle_points.py > resources/app/records/speckle-points.rec
The set is fixed by SEED, so running it again gives the same file.
"""
import math
import random
import sys

SEED = 1997
MIN_DIST = 0.04
TRIES = 30
ONE = 2**32


def wrap_delta(a, b):
    d = abs(a - b) % 1.0
    return min(d, 1.0 - d)


def dist2(p, q):
    dx, dy = wrap_delta(p[0], q[0]), wrap_delta(p[1], q[1])
    return dx * dx + dy * dy


def poisson_disc(rng):
    cell = MIN_DIST / math.sqrt(2)
    n = int(math.ceil(1 / cell))
    grid = {}
    points, active = [], []

    def cell_of(p):
        return int(p[0] * n) % n, int(p[1] * n) % n

    def fits(p):
        cx, cy = cell_of(p)
        for i in range(-2, 3):
            for j in range(-2, 3):
                q = grid.get(((cx + i) % n, (cy + j) % n))
                if q is not None and dist2(p, q) < MIN_DIST * MIN_DIST:
                    return False
        return True

    def add(p):
        points.append(p)
        active.append(p)
        grid[cell_of(p)] = p

    add((rng.random(), rng.random()))
    while active:
        k = rng.randrange(len(active))
        base = active[k]
        for _ in range(TRIES):
            r = MIN_DIST * (1 + rng.random())
            a = 2 * math.pi * rng.random()
            p = ((base[0] + r * math.cos(a)) % 1.0, (base[1] + r * math.sin(a)) % 1.0)
            if fits(p):
                add(p)
                break
        else:
            active.pop(k)
    return points


def fraction(v):
    return min(int(v * ONE), ONE - 1)


def main():
    points = poisson_disc(random.Random(SEED))
    out = sys.stdout
    out.write("# The speckle point set of the static bristle brush ('PST2' 1), written by\n")
    out.write("# tools/speckle/make_speckle_points.py: a Poisson-disc set on the unit torus.\n")
    out.write("# count, then per point x, y and the squared nearest-neighbour distance, each\n")
    out.write("# a fraction of 2^32.\n")
    out.write("i16 %d\n" % len(points))
    for p in points:
        nearest = min(dist2(p, q) for q in points if q is not p)
        out.write("u32 %d %d %d\n" % (fraction(p[0]), fraction(p[1]), fraction(nearest)))


if __name__ == "__main__":
    main()

// Which way a closed outline runs, and turning it round. New rectangles, ovals and closed pen
// paths run one way (1) and their holes the other, which the non-zero fill rule needs.
#pragma once

class shape;

// 1 when the outline (without its sub-shapes, flattened at 4 pixels) encloses a non-positive
// signed area in document coordinates (y down), else 0.
short boundary_orientation(shape* s);
// Reverses the order of the outline's anchors, each segment's wings following: the same curve,
// walked backwards. Flags and spare words travel with their anchors. Nothing for fewer than two.
void reverse_boundary(shape* s);
// Reverses a closed outline whose orientation differs from `wanted`, and orients every sub-shape
// the other way (recursively). Open shapes are left alone.
void orient_shape(shape* s, short wanted);

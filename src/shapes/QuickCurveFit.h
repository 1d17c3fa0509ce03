// The quick curve's fit: the points of a freehand drag (document 16.16) thinned of coincident and
// collinear points, turned into samples with tangents, straightness and turn, split where the
// curve has an extremum in x or y or an inflection, and fitted with cubic segments that are
// halved where one cannot follow the samples.
#pragma once

#include <cstdint>

#include "shapes/FrisketBezier.h"

class canvas;
class shape;

// Removes each point within 1/16 pixel of the next, then each middle point of three collinear
// ones; the pressures (none: not kept) move in step. The new count.
int remove_coincident_points(int32_t* points, int32_t* pressures, int n);
// Fits the n points (x, y pairs) into a new free-path shape appended to the document's layer
// list. The curve is closed when its ends lie closer than 4 screen pixels (`one_pixel`
// picture units each) in both x and y. None when no shape can be made.
shape* points2shape(canvas* doc, int32_t one_pixel, int32_t* points, int32_t* pressures, int n);
// The fit of n samples (closed: samples[n] is free for the copy of sample 0).
shape* convert_to_splines(canvas* doc, bezier_path::sample* samples, int n, bool closed);
// Appends the cubic(s) from sample `first` to sample `last` (0 standing for n).
void makespline(shape* s, int first, int last);
// Appends the open path's last anchor at sample i, its wings on it, and the record after it.
void make_terminal_point(shape* s, int i);

// The bezier form of a selection path: a list of cubic segments from which its outline is
// flattened. Record i (kBezierRecordBytes each) holds a segment kind, its anchor, the control
// point after the anchor and the control point before the next anchor; the segment of the last
// record runs back to the anchor of record 0. The layout is the first seven words of a shape's
// control point, so shapes copy into it directly. Here: flattening the form into the outline, the
// point-inside test and the bounds that read it, and fitting a form to an outline (the spline fit).
#pragma once

#include <cstdint>

#include "base/Bounds.h"
#include "raster/RasterTypes.h"

class canvas;
struct frisket;

// The segment kind of a record that starts a cubic; 0 ends an open path.
constexpr uint32_t kBezierSegment = 0x10000;

// Rebuilds the outline of the path and of every child from their bezier forms (flatness 0.25
// pixel). False when memory for an outline runs out: that outline is left as it was, and its
// children are not visited.
bool bezier_to_frisket(frisket* f);
// Calls `each(point, next, index)` for each pair of consecutive flattened points of every segment,
// `index` counting the pairs within the segment. Nothing changes.
void bezier_segments(frisket* f,
                     void (*each)(int32_t const* point, int32_t const* next, int index, void* context),
                     void* context);
// The point lies inside the closed bezier form (a group: inside one of its members), by the
// even-odd count of crossings, and not inside a child (a hole). False for an open form or
// without the flattening's work areas.
bool point_inside_bezier(frisket* f, int32_t const* point);
// The bounds of the control polygon.
void bezier_frisket_bounds(frisket* f, Bounds* bounds);
// The window rectangle of the control polygon in `doc`'s view, grown by 4 pixels a side: 0 when
// made, 1 when there is nothing to show.
short bezier_frisket_rect(canvas* doc, frisket* f, Rect* out);

// Fits a bezier form to the outline of the path and of each child (children in normal mode).
// `strict` raises the straightness a straight-line hint needs. When the samples cannot be had
// the path keeps its outline without a form and the data-loss flag is set.
void frisket_to_bezier(frisket* f, canvas* doc, bool strict);
// Removes points within 1/16 pixel of their successor, then the middle one of three collinear
// points.
void remove_coincident_points(frisket* f);

// Set when a fit could not get its memory; cleared and read by the conversion of paths to shapes.
extern bool bezier_data_loss;

namespace bezier_path {

// The crossing of the edge between a and b with the ray from p towards +x (all 16.16): 1 or -1
// by the edge's direction, 0 when it does not cross (a point on the edge, or at the edge's lower
// end, does not).
int findcrossing(int32_t const* p, int32_t const* a, int32_t const* b);

// A sample of the spline fit, one per outline point.
struct sample {
  double x = 0, y = 0;
  double weight = 0;  // first the length to the next sample, later the smoothed straightness
  double turn = 0;    // sine of the turn towards the next sample
  double in[2] = {0, 0};
  double out[2] = {0, 0};
  bool corner = false;
  bool line_hint = false;
};

// The arms of the cubic from samples[first], leaving along its `out`, to samples[end], arriving
// along its `in`, whose middle passes nearest one of the samples between (the sum of the
// distances along and across the curve's middle direction); arms below zero are not taken.
struct arm_fit {
  double a0 = 0, a3 = 0;
  double error = 1000000;  // along + across of the best, when found
  double normal = 0;       // its distance across
  bool found = false;
};
arm_fit search_arms(sample const* samples, int first, int end);

// The fit of closed samples [0, count) (samples[count] is free for a copy of sample 0).
void convert_to_splines(frisket* f, sample* samples, int count, bool closed, canvas* doc);
// Adds the cubic(s) from sample `first` to sample `last` (0: the closing copy); false when a
// record could not be added.
bool makespline(frisket* f, int first, int last);
// Adds a straight segment from sample i to the next.
bool makeline(frisket* f, int index);

}  // namespace bezier_path

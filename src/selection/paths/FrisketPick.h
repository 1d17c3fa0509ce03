// Picking a selection path: for a point, the nearest edge or point of a path tree closer than a
// given distance, with the path, its top path, the point number and the fraction along the edge.
// The path adjuster uses it for hits and for inserting points.
#pragma once

#include <cstdint>

struct frisket;

// Where a pick reports. Only a hit closer than `*best` writes them (a distance equal to the best
// does not); `*best` then becomes the hit's distance.
struct FrisketPickResult {
  int32_t* best = nullptr;  // in: the distance to beat; out: the hit's (16.16 pixels)
  frisket** top = nullptr;
  frisket** found = nullptr;
  int16_t* point = nullptr;     // the edge's start point, or the vertex hit
  int32_t* fraction = nullptr;  // along the edge from that point, 16.16 (0 at a vertex)
};

// Searches `f` and its children for the nearest edge or point to `point` (16.16 picture
// coordinates). An open group is searched member by member, each its own top path; otherwise
// `top` is reported for everything under `f` (holes, the members of a closed group). A path drawn
// by control points is searched along its flattened bezier form.
void pick_a_frisket(int32_t const* point, frisket* top, frisket* f, FrisketPickResult const& out);

// Tests the segment from p0 to p1, number i of the path being searched, against the pick in
// progress.
void paf_segment_proc(int32_t const* p0, int32_t const* p1, int i);

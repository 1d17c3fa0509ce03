// The geometry of selection paths: the orientation of an outline and of its holes, the
// point-in-path test with its crossing rule, and the bounds. Points are two 16.16 values (x, y).
#pragma once

#include <cstdint>

#include "raster/Queue.h"

struct frisket;

// True for an outline running counter-clockwise on screen (y down), or one without points.
bool pts_ort(frisket* f);
// Reverses the stored points; the outline stays closed.
void rev_pts(frisket* f);
// Gives the outline the wanted orientation and its children the opposite one, recursively.
bool orient_frisket(frisket* f, bool want);
// Whether the edge from b to a crosses the ray from `point` towards +x: counted for point y in
// (lower end y, upper end y]; a point on the edge is not crossed through it.
bool findcrossing(int32_t const* point, int32_t const* a, int32_t const* b);
bool pt_in_frisket(int32_t const* point, frisket* f);
// The first rendered path of the queue (groups searched through their members) holding the point.
frisket* pt_in_frisket_queue(int32_t const* point, queue* q);
// Recomputes the path's bounds; true when nothing contributed ("empty").
bool frisket_bounds(frisket* f);
void frisket_bounds_queue(queue* q, bool groups_only);

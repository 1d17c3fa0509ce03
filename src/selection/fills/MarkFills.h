// Painting the marks of a search with a paint source: the plain fill, the feathered and
// antialiased fill and the cel fill, over the runs of marked pixels of each row of the marks'
// bounds; and the fill of a rectangle except an inner one. Each saves what it changes for undo
// first. False only when row buffers cannot be had or the source cannot start.
#pragma once

#include "raster/RasterTypes.h"
#include "selection/fills/RegionFills.h"

// The undo text of a bucket fill.
constexpr short kBucketUndoText = 117;

bool fillbitset(const FillSource& source);
// Coverage by each pixel's distance from the seed colour; with `antialias` the marks grow by a
// pixel first and their edge is softened.
bool feather_fillbitset(const FillSource& source, bool antialias);
// Widens the marks by one pixel within the limit rectangle and the bounds by two.
void grow_bitset_area();
// The source darkened by each pixel's opacity (line art keeps its shading), made opaque.
bool cel_fillbitset(const FillSource& source);
// Every pixel of the marks' bounds (fill_values.totrect) except those inside `inner`.
bool filloutsideselection(const Rect& inner, const FillSource& source);

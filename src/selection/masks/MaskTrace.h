// Tracing a selection mask into selection paths: the outline where the mask crosses the middle
// value between pixel centres (marching squares), joined into closed outlines, thinned, tiny ones
// dropped, and holes nested into the outlines around them. Making a selection into paths and
// turning it into shapes start from here.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;
struct frisket;

// A new path group whose members are the rendered outlines of the mask of `p` inside `r`
// (clipped to the picture; outside it everything counts as unselected), with their holes; none
// when nothing is selected there or memory runs out for the rows. An outline that could not be
// kept whole shows stop alert 296. The picture's representative paths are removed first.
frisket* generate_frisket_from_mask(picture* p, Rect r);

// Numbers the names of traced paths and groups for the whole run of the program.
extern int16_t mask_index;

// The brush library's shared variables that the brush engine reads and writes through its host
// context: the current variant, the variant its dab set was built from, and that dab set.
#pragma once

#include <cstdint>

#include "brushlibrary/BrushDefinition.h"
#include "raster/RasterTypes.h"

struct aa_pen;  // one built dab at its sub-pixel offsets (the brush engine's)

extern BrushDefinition bdef;        // the current variant
extern BrushDefinition built_bdef;  // the variant the dab set was built from

// The dab set: nvector = n_rad_steps x n_ang_steps x n_squeeze_steps sets, none when no set is
// built (a build that failed or was cancelled leaves none).
extern aa_pen** pen_vector;
extern short nvector;
extern short n_rad_steps;
extern short n_ang_steps;
extern short n_squeeze_steps;

// Sizes that follow from the built set: the clone buffers and the paint-well rectangle.
extern short clone_buf_height;
extern short clone_buf_width;
extern Rect wellbuf_rect;

// The captured dab picture: a handle of penpic_nrows rows of penpic_ncols grey bytes, or none.
extern char** penpic_body;
extern short penpic_nrows;
extern short penpic_ncols;

// The current variant differs from the one its dab set was built from: it needs a build.
bool pdef_modified();

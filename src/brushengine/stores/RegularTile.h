// The tile painting procedure of plain dabs: walks the dab's coverage over one tile row by row and
// hands every run to the vector method, writing straight into tile memory.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;
struct pen_header;
struct tileinfo;
struct BrushStateRec;

// `corner` is the dab's top-left corner relative to the tile. Plane set 0 paints through
// vectorproc, plane set 4 through impastovectorproc with the depth tile; other sets paint nothing.
void regular_tile(pen_header* pen, Point corner, tileinfo* tile, picture* pict, BrushStateRec* state);

// Its row and span procedures (for_all_pen_spans calls them with regular_tile's context).
void regtile_rowproc(short row, void* context);
void regtile_spanproc(uint8_t* coverage, short count, short first_column, short row, void* context);

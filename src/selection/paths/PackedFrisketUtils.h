// Reading stored selections without building paths: the bounds of a block, scaling it in place,
// where its outlines cross a scan line, and its interior drawn into a pic buffer fitted to a
// rectangle (the previews of lists). A handle that begins with the packed-path tag is a packed
// block (PackedFriskets.h); any other is an older bare list of 16.16 points (x, y) making one
// closed outline. Offsets and counts read from a block are checked against its size: a damaged
// block gives what its sound part holds and is never read or written beyond.
#pragma once

#include <cstdint>

#include "base/Bounds.h"
#include "raster/RasterTypes.h"

// The crossings a preview row keeps.
constexpr int kPreviewCrossings = 50;

// Scan-line crossings at y (16.16), by the half-open rule: an edge crosses when its lower end's y
// < y <= its upper end's y, so a horizontal edge never does. The x positions are appended in edge
// order while fewer than `capacity` are stored; the count stored is returned.
// One packed path at `offset` of a block of `size` bytes, then its children.
int packed_frisket_ints(uint8_t const* block, long size, long offset, int32_t* xs, int32_t y, int capacity);
// Every packed path of a tagged block; an untagged handle beeps and gives 0.
int packed_frisket_handle_ints(char** handle, int32_t* xs, int32_t y, int capacity);
// Either form, at most kPreviewCrossings.
int frisket_handle_ints(char** handle, int32_t* xs, int32_t y);

// Moves every stored point so that (old x, old y) lands on (new x, new y) and distances grow by
// `factor` (16.16, both axes); control points stay as they are.
void scale_packed_frisket(uint8_t* block, long size, long offset, int32_t factor, int32_t old_x,
                          int32_t old_y, int32_t new_x, int32_t new_y);
// Every packed path of a tagged block; an untagged handle beeps and stays.
void scale_packed_frisket_handle(char** handle, int32_t factor, int32_t old_x, int32_t old_y, int32_t new_x,
                                 int32_t new_y);
// Either form.
void scale_frisket_handle(char** handle, int32_t factor, int32_t old_x, int32_t old_y, int32_t new_x,
                          int32_t new_y);

// Grows `bounds` (min: left, top; max: right, bottom) by the stored points of the packed path and
// its children; a path that stores no points (a group, a path kept by its control points alone)
// counts with the bounds it has once read.
void packed_frisket_bounds(uint8_t const* block, long size, long offset, Bounds* bounds);
// The bounds of a tagged block, from empty bounds; an untagged handle beeps, leaves `out` alone
// and answers false.
bool packed_frisket_handle_bounds(char** handle, Bounds* out);
// Either form; a bare list from its first point. False (out untouched) for a handle with nothing.
bool frisket_handle_bounds(char** handle, Bounds* out);

// The comparison of an ascending sort of 32-bit values.
bool fixed_gtr(void* a, void* b);

// Draws the stored selection `item` filled with `pen` into `pic` (a pic buffer), fitted into `r`
// (the picture's own coordinates) with its proportions kept and centred across the spare room.
// Crossing counts per row are limited to kPreviewCrossings. An untagged item beeps and draws
// nothing, as does one of zero width or height, and so does a rectangle that is empty or not
// wholly inside the picture. The item is left as it was. False when nothing was drawn for one of
// those reasons or memory ran out.
bool render_frisket_bw(char** item, Rect const& r, char** pic, uint32_t pen);

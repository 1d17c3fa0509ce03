// Walking a dab's coverage: the rectangle a dab covers at a point, and its coverage rows inside a
// clip rectangle, handed row by row to the caller's procedures.
#pragma once

#include <cstdint>

#include "brushengine/core/PenSet.h"
#include "raster/RasterTypes.h"

// The coverage bytes of a dab: nrows rows of ncols bytes right behind its header.
inline uint8_t* pen_coverage(pen_header* dab) { return reinterpret_cast<uint8_t*>(dab + 1); }

// Called once with the clipped rectangle in picture coordinates and in the dab's own, the dab's
// top-left corner in the picture, and its hot column and row.
using PenRectProc = void (*)(Rect* picture_rect, Rect* dab_rect, Point corner, short hot_column,
                             short hot_row, void* context);
// Called for every dab row inside the clip, top to bottom, before its span.
using PenRowProc = void (*)(short row, void* context);
// The row's coverage from its first clipped column: count bytes, starting at first_column of the
// dab's row `row`.
using PenSpanProc = void (*)(uint8_t* coverage, short count, short first_column, short row, void* context);

// The rectangle the dab covers with its hot spot on pt. Values beyond 16 bits are clamped.
void get_pen_rect(pen_header* dab, Point pt, Rect* out);

// Clips the dab's rectangle at pt to `clip` and walks it. A clip that misses the dab still calls
// `setup`, with an empty rectangle (bottom = top or right = left), and no row or span.
void for_all_pen_spans(pen_header* dab, Point pt, Rect* clip, void* context, PenRectProc setup,
                       PenRowProc row, PenSpanProc span);

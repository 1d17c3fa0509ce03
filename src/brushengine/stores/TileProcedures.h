// The tile painting procedures beside regular_tile: each walks a dab's coverage over one tile, row
// by row, and hands every run to a vector method. They differ in the planes they write and read,
// the run's kind bits, and whether they fetch paper grain or clone-source pixels.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;
struct pen_header;
struct tileinfo;
struct BrushStateRec;

// Kind bits above the mask mode.
constexpr uint16_t kRunGrain = 0x8000;
constexpr uint16_t kRunClone = 0x4000;
constexpr uint16_t kRunWet = 0x2000;

// One shared row for selection rows, wide enough for a packed mask tile; dabs are laid one at a time.
constexpr int kFrisketRowPixels = 960;
extern uint32_t frisket_tile_row[kFrisketRowPixels];

// (dab, its top-left corner relative to the tile, the tile, picture, brush state).
void grain_tile(pen_header* pen, Point corner, tileinfo* tile, picture* pict, BrushStateRec* state);
void regular_mask_tile(pen_header* pen, Point corner, tileinfo* tile, picture* pict, BrushStateRec* state);
void grain_mask_tile(pen_header* pen, Point corner, tileinfo* tile, picture* pict, BrushStateRec* state);
void regular_clone_tile(pen_header* pen, Point corner, tileinfo* tile, picture* pict, BrushStateRec* state);
void grain_clone_tile(pen_header* pen, Point corner, tileinfo* tile, picture* pict, BrushStateRec* state);
void regular_clone_depth_tile(pen_header* pen, Point corner, tileinfo* tile, picture* pict,
                              BrushStateRec* state);
void grain_wet_tile(pen_header* pen, Point corner, tileinfo* tile, picture* pict, BrushStateRec* state);
void grain_digital_wet_tile(pen_header* pen, Point corner, tileinfo* tile, picture* pict,
                            BrushStateRec* state);
// The eraser's: lowers a layer's transparency (or erases the colour), then the depth and the
// digital-wet paint; on a watercolour layer it removes wet density only.
void eraser_tile(pen_header* pen, Point corner, tileinfo* tile, picture* pict, BrushStateRec* state);
// The drop stores paint clone drops themselves; this leaves the tile as it is.
void drop_clone_tile(pen_header* pen, Point corner, tileinfo* tile, picture* pict, BrushStateRec* state);

// Their row and span procedures, driven by for_all_pen_spans with the member's own context.
void graintile_rowproc(short row, void* context);
void graintile_spanproc(uint8_t* coverage, short count, short first_column, short row, void* context);
void regmasktile_rowproc(short row, void* context);
void regmasktile_spanproc(uint8_t* coverage, short count, short first_column, short row, void* context);
void grainmasktile_rowproc(short row, void* context);
void grainmasktile_spanproc(uint8_t* coverage, short count, short first_column, short row, void* context);
void regclonetile_rowproc(short row, void* context);
void regclonetile_spanproc(uint8_t* coverage, short count, short first_column, short row, void* context);
void grainclonetile_rowproc(short row, void* context);
void grainclonetile_spanproc(uint8_t* coverage, short count, short first_column, short row, void* context);
void regclonedepthtile_rowproc(short row, void* context);
void regclonedepthtile_spanproc(uint8_t* coverage, short count, short first_column, short row, void* context);
void grainwettile_rowproc(short row, void* context);
void grainwettile_spanproc(uint8_t* coverage, short count, short first_column, short row, void* context);
void graindigitalwettile_rowproc(short row, void* context);
void graindigitalwettile_spanproc(uint8_t* coverage, short count, short first_column, short row,
                                  void* context);

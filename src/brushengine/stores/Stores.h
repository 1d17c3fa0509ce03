// The store procedures: each lays one dab into the tiles it touches. It finds the dab's
// rectangle, walks the tiles of its plane set, and its tile procedure saves every tile for undo
// (through the host's touch_tile) before the tile painting procedure writes into it. A tile the
// undo frame cannot take is not painted, so that nothing changes that undo could not restore.
#pragma once

#include <cstdint>

#include "brushengine/core/TileWalk.h"
#include "raster/RasterTypes.h"

struct BrushStateRec;
class picture;
class IPictureDatabase;

// The average depth under the current dab, set by pen_depth_store for the depth methods.
extern int32_t z_average;

// (dab, where its hot spot lands, unused, picture, brush state).
void pen_store(void* pen, Point where, void* unused, void* pict, BrushStateRec* state);
void pen_depth_store(void* pen, Point where, void* unused, void* pict, BrushStateRec* state);
void pen_mask_store(void* pen, Point where, void* unused, void* pict, BrushStateRec* state);
void wet_store(void* pen, Point where, void* unused, void* pict, BrushStateRec* state);
void digital_wet_store(void* pen, Point where, void* unused, void* pict, BrushStateRec* state);
void eraser_store(void* pen, Point where, void* unused, void* pict, BrushStateRec* state);

// Readies the tile of `live`, a plane of `p`, for painting: saved into the same plane's copy in
// the drawing buffer's newest undo frame when the stroke keeps undo, held locked meanwhile. False
// when the frame cannot take it: the tile must then not be painted.
bool save_plane_tile_for_undo(const picture* p, IPictureDatabase* live, const tileinfo* t);

// Their tile procedures; the clone stores reuse the first two.
void pen_store_tile_proc(contextinfo* context, tileinfo* tile);
void pen_depth_store_tile_proc(contextinfo* context, tileinfo* tile);
void pen_mask_store_tile_proc(contextinfo* context, tileinfo* tile);
void wet_store_tile_proc(contextinfo* context, tileinfo* tile);
void digital_wet_store_tile_proc(contextinfo* context, tileinfo* tile);
void eraser_store_tile_proc(contextinfo* context, tileinfo* tile);

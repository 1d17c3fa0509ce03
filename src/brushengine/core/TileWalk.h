// Visiting the 240-pixel tiles a rectangle touches: a store describes its job in a contextinfo and
// for_all_tiles_touching_rect hands each tile of the chosen planes, loaded and locked, to the
// store's tile procedure.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;
class IPictureDatabase;
class ITile;
struct BrushStateRec;

// The plane sets: which planes of the picture a walk visits.
enum PlaneSet : int16_t {
  kPlaneSetColour = 0,      // colour stores; slot 3 the wet plane of a digital-wet brush
  kPlaneSetWet = 1,         // watercolour: colour, mask or depth, wet or mask
  kPlaneSetMask = 2,        // the drawing mask, or the selection in the colour plane's top byte
  kPlaneSetWetOnly = 3,     // the wet plane alone
  kPlaneSetDepth = 4,       // colour and depth
  kPlaneSetEverything = 6,  // the eraser: colour, mask, depth, wet
};

// One store job, valid for one walk.
struct contextinfo {
  ::picture* picture = nullptr;
  int16_t plane_set = 0;
  Rect* rect = nullptr;  // picture pixels
  BrushStateRec* brush_state = nullptr;
  void* pen = nullptr;  // the dab (pen_header) for the stores
  IPictureDatabase* extra_database = nullptr;
};

// One visited tile.
struct tileinfo {
  IPictureDatabase* database[4] = {};
  ITile* tile[4] = {};  // null where the database is null or its tile could not be had
  int16_t plane_set = 0;
  int16_t origin_h = 0;  // the tile's top-left pixel in picture coordinates
  int16_t origin_v = 0;
  int16_t width = 0;  // 240, or 960 on a packed 8-bit mask plane
  int16_t height = 0;
  int16_t column = 0;
  int16_t row = 0;
};

using TileWalkProc = void (*)(contextinfo* context, tileinfo* tile);

constexpr int16_t kPackedMaskTileWidth = kTileSide * 4;

// Calls `proc` for every tile of the plane set that the context's rectangle touches, rows top to
// bottom, columns left to right. A set that refuses, a missing plane or a rectangle beyond the
// tile grid visits nothing.
void for_all_tiles_touching_rect(contextinfo* context, TileWalkProc proc);

// The three procedures every dab goes through: a store procedure finds the tiles a dab touches, a
// tile procedure walks its coverage over one tile span by span, a vector method composites one run
// of one span. set_pen_type fills the slots below from the variant; the stroke output, the stores
// and the tile procedures read them. Plug-in brushes see VectorBrushMessage too, so its layout is
// pinned.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/RasterTypes.h"

class picture;
struct pen_header;
struct tileinfo;
struct BrushStateRec;

// One run of pixels of one row of one tile.
struct VectorBrushMessage {
  uint16_t flags;       // low 4 bits: mask mode 1, 2 or 3; high bits: the run's kind (grain, clone, wet)
  int16_t count;        // pixels in the run
  void* dest;           // 32-bit pixels, or mask bytes mask_step apart
  uint8_t* pen;         // dab coverage, one byte per pixel; 0 leaves the pixel untouched
  uint8_t* grain;       // paper grain texels (grain tile procedures only)
  uint32_t* source;     // clone or pixel-well colour, or source depth
  uint32_t* depth;      // depth-plane pixels of the run
  uint32_t* aux;        // the second plane of a wet or digital-wet run
  uint32_t* selection;  // top byte of each word: the pixel's selection value
  int16_t x;            // picture column of the first pixel
  int16_t y;            // picture row of the first pixel
};

// The methods read only these bits of flags; the rest mark the run's kind for the tile procedures.
constexpr uint16_t kMaskModeBits = 0x000F;

static_assert(sizeof(void*) != 8 || offsetof(VectorBrushMessage, flags) == 0);
static_assert(sizeof(void*) != 8 || offsetof(VectorBrushMessage, count) == 2);
static_assert(sizeof(void*) != 8 || offsetof(VectorBrushMessage, dest) == 8);
static_assert(sizeof(void*) != 8 || offsetof(VectorBrushMessage, pen) == 16);
static_assert(sizeof(void*) != 8 || offsetof(VectorBrushMessage, grain) == 24);
static_assert(sizeof(void*) != 8 || offsetof(VectorBrushMessage, source) == 32);
static_assert(sizeof(void*) != 8 || offsetof(VectorBrushMessage, depth) == 40);
static_assert(sizeof(void*) != 8 || offsetof(VectorBrushMessage, aux) == 48);
static_assert(sizeof(void*) != 8 || offsetof(VectorBrushMessage, selection) == 56);
static_assert(sizeof(void*) != 8 || offsetof(VectorBrushMessage, x) == 64);
static_assert(sizeof(void*) != 8 || offsetof(VectorBrushMessage, y) == 66);
static_assert(sizeof(void*) != 8 || sizeof(VectorBrushMessage) == 72);

// Store procedure: (dab, where its hot spot lands, unused, picture, brush state).
using StoreProc = void (*)(void* pen, Point where, void* unused, void* pict, BrushStateRec* state);
// Tile procedure: (dab, its top-left corner relative to the tile, the tile, picture, brush state).
using TileProc = void (*)(pen_header* pen, Point corner, tileinfo* tile, picture* pict, BrushStateRec* state);
// Vector method, and the warp procedure of the transformed cloners, which fills source.
using VectorProc = void (*)(VectorBrushMessage* m, BrushStateRec* state);

// The engine's slots; the colour store slot is the host's storeproc (StoreSlot below).
extern TileProc tileproc;
extern VectorProc vectorproc;
extern StoreProc impastostoreproc;  // null when the variant writes no depth
extern TileProc impastotileproc;
extern VectorProc impastovectorproc;  // null when the variant writes no depth
extern VectorProc warpproc;           // null unless a transformed cloner

// The host's store slot, typed. Null when the host has not handed one over.
StoreProc active_storeproc();
void set_storeproc(StoreProc proc);

// The contents of a mask channel: saving a picture's selection into a channel and loading it
// back with one of four combine operations, clearing a rectangle of a channel, and reading and
// writing runs and single values of it. The selection byte is the top byte of each 32-bit pixel
// (0 fully selected); a channel byte's sense follows its viewMasked flag.
#pragma once

#include <cstdint>

#include "picture/records/UserMask.h"
#include "raster/RasterTypes.h"

class picture;
struct mask_entry;

// The combine operations, shared with the load and save selection commands and their tokens.
enum mask_combine : short {
  kCombineReplace = 0,
  kCombineAdd = 1,
  kCombineSubtract = 2,
  kCombineIntersect = 3
};
constexpr int kCombineCount = 4;

// One rule on amounts of selection (0 none, 255 full): the written side's amount and the other
// side's give the written side's new amount (saving writes the channel, loading the selection).
struct MaskCombineRule {
  mask_combine op;
  char const* name;
  uint8_t (*combine)(int own, int other);
};
extern MaskCombineRule const kMaskCombineRules[kCombineCount];

// A tile routine: `rows` × `columns` values, both pointers advancing by 960 bytes a row.
using save_tile_proc = void (*)(uint32_t* pixels, uint8_t* mask, Rect part, bool viewMasked);
using load_tile_proc = void (*)(uint8_t* mask, uint32_t* pixels, Rect part, bool viewMasked);

void save_tile_replace(uint32_t* pixels, uint8_t* mask, Rect part, bool viewMasked);
void save_tile_add(uint32_t* pixels, uint8_t* mask, Rect part, bool viewMasked);
void save_tile_subtract(uint32_t* pixels, uint8_t* mask, Rect part, bool viewMasked);
void save_tile_intersect(uint32_t* pixels, uint8_t* mask, Rect part, bool viewMasked);
void load_tile_replace(uint8_t* mask, uint32_t* pixels, Rect part, bool viewMasked);
void load_tile_add(uint8_t* mask, uint32_t* pixels, Rect part, bool viewMasked);
void load_tile_subtract(uint8_t* mask, uint32_t* pixels, Rect part, bool viewMasked);
void load_tile_intersect(uint8_t* mask, uint32_t* pixels, Rect part, bool viewMasked);

// The routine of each direction for an operation (none for an unknown one).
save_tile_proc save_tile_routine(int op);
load_tile_proc load_tile_routine(int op);

// The routines the walks run; a caller sets the one it needs just before walking.
extern save_tile_proc gSaveProc;
extern load_tile_proc gLoadProc;

// Combines the channel into the picture's selection bytes with gLoadProc; nothing unless r has
// exactly the picture's width and height.
void load_user_mask(picture* p, user_mask* m, Rect* r);
// The same within r only, any part of the picture: a layer's content inside its margins.
void load_user_mask_part(picture* p, user_mask* m, Rect* r);
// Combines the picture's selection bytes within r into the channel with gSaveProc.
void store_user_mask(picture* p, user_mask* m, Rect* r);

// Sets r of the channel to 255. For the layer mask of the current document's current layer, r is
// in layer coordinates.
void clear_user_mask_rect(user_mask* m, Rect* r);
// The same for the mask of a row of kinds 2 to 4; other rows are left alone.
void clear_mask_rect(mask_entry* row, Rect* r);

// Runs of a channel's values: into (or from) byte `byte` of consecutive words (3 the top byte),
// or as bytes.
void get_mask_span(user_mask* m, short row, short column, short count, uint32_t* out, short byte);
void put_mask_span(user_mask* m, short row, short column, short count, uint32_t* in, short byte);
void get_mask_span_packed(user_mask* m, short row, short column, short count, uint8_t* out);

// The channel's value at a 16.16 position, interpolated, in the top byte. Positions are clamped
// to the picture; a picture one pixel wide or high samples its single column or row.
uint32_t pb_get_tmap_mask(picture* p, user_mask* m, long x, long y);

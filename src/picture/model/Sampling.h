// Reading a picture's planes at points that are not whole pixels, and at whole pixels: folding and
// clamping 16.16 positions, whole-pixel reads and writes of a plane, the 2 x 2 neighbourhood of a
// position and its bilinear blends. Pixel centres lie at whole + 0.5; every bilinear form first
// takes half a pixel off the position and weighs the pair by 15-bit fractions.
#pragma once

#include <cstdint>

#include "picture/model/Picture.h"

// A fixed rectangle: 16.16 left, top, right, bottom; right and bottom exclusive.
struct FixRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// Folds a 16.16 position into the picture by its wrap mode; callers call it for wrapping pictures.
void wrap_coord_fixed(picture* p, long& x, long& y);
// Whole pixels: folded when the picture wraps, else clamped into it.
void wrap_coord(picture* p, short& x, short& y);
// Folds (wrapping pictures) or clamps a 16.16 position into `bounds` with `shift` (16.16) as the
// wrap shift; a null `bounds` is the whole picture with its own shift.
void clip_pixel_coords(picture* p, long& x, long& y, const FixRect* bounds, long shift);

// The 2 x 2 pixels of a plane around the 16.16 position (top: the pixel and its right neighbour;
// bottom: the two below) and the 15-bit weights. A non-wrapping picture clamps the pair inside
// `bounds` (and inside the picture, repeating the edge pixel of a picture one pixel wide or high);
// a wrapping one folds, taking neighbours past its last column or row across the seam. A plane
// the picture lacks, or a number that names no plane, writes nothing.
void pb_get_tmap_neighborhood(picture* p, PictureLayerType plane, long x, long y, uint32_t* top,
                              uint32_t* bottom, unsigned short* fx, unsigned short* fy,
                              const FixRect* bounds = nullptr, long shift = 0);
// The bilinear blend of such a neighbourhood, all four 8-bit channels.
uint32_t interpolate_neighborhood(const uint32_t* top, const uint32_t* bottom, unsigned short fx,
                                  unsigned short fy);
// The blends of that neighbourhood (no bounds, no shift) at count 16.16 positions (x[i], y[i]) into
// out[i], bit for bit as the two calls above give them, reading each tile's memory straight while
// the positions stay inside it. False, nothing written, for a picture lacking the plane.
bool pb_get_tmap_points(picture* p, PictureLayerType plane, const long* x, const long* y, int count,
                        uint32_t* out);
// The same at the count positions (x + i * dx, y + i * dy), i from 0: runs of positions whose squares
// lie inside one tile and need no clamping are blended straight from its memory.
bool pb_get_tmap_line(picture* p, PictureLayerType plane, long x, long y, long dx, long dy, int count,
                      uint32_t* out);
// The colour plane blended at a 16.16 position, all four channels.
uint32_t pb_get_tmap_alpha(picture* p, long x, long y);

// Whole pixels of a plane, at the pixel after wrap_coord. 0 for a null picture, a number that
// names no plane or a plane the picture lacks; an empty (0) wet value reads as 0xFFFFFFFF.
uint32_t load_pixel_layer(picture* p, PictureLayerType plane, short x, short y);
uint32_t load_pixel(picture* p, short x, short y);
// The raw value, without the wet-plane substitution.
uint32_t load_pixel_layer_plugin(picture* p, PictureLayerType plane, short x, short y);
// Stores straight into the tile (no undo, nothing invalidated); does nothing where a read gives 0.
void save_pixel_layer(picture* p, PictureLayerType plane, short x, short y, uint32_t value);

// The saved colour of the document's top undo frame (what the pixels were before the change),
// never wrapped: a whole pixel clamped into the document, and a bilinear sample of all four
// channels clamped into the picture the frame was saved for. 0 without a frame that saved pixels.
uint32_t load_pixel_undo(canvas* doc, short x, short y);
uint32_t pb_get_tmap_undo(canvas* doc, long x, long y);

// Bilinear samples of the colour plane at 16.16 positions.
// The blend the colour plane's data type calls for; for colour pixels red, green and blue with the
// top byte 0.
uint32_t pb_get_tmap(picture* p, long x, long y);
// All four channels, transparent pixels giving no colour (see transparent_mask_value).
uint32_t pb_get_tmap_alpha_transparent(picture* p, long x, long y);
// Red, green, blue in out[0..2] as channel x 16 (0..4080), not rounded.
void pb_get_tmap_color(picture* p, long x, long y, short* out);
// Red, green, blue, alpha in out[0..3] as channel x 16, rounded.
void pb_get_tmap_color_alpha(picture* p, long x, long y, short* out);
// As pb_get_tmap_color_alpha, transparent pixels giving no colour when the picture is a layer with
// its mask enabled.
void pb_get_tmap_color_alpha_transparent(picture* p, long x, long y, short* out);

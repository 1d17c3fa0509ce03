// Aligning the selected items of the current document against the rectangle that holds them all:
// left edges, centres or right edges, and top edges, centres or bottom edges. Image layers are
// aligned by their visible content. One undoable step, recorded as token 172.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

struct session_channel;
struct token_header;
class cruiser;
class picture;
class shape;

constexpr std::uint16_t kTokenAlign = 172;
constexpr std::uint32_t kAlignTokenLength = 12;

// Alignment codes, the same for both directions.
enum AlignCode : short { kAlignLeading = 0, kAlignCentre = 1, kAlignTrailing = 2, kAlignUnchanged = 3 };

// What aligning needs of the shape engine: the rectangle of a shape's wings (its handles), 16.16
// left, top, right, bottom; false when it has none. A shape's path bounds are its own record's;
// it is moved through undo_hooks().shape_trans_fixed, and without that shapes stay where they are.
struct AlignHooks {
  bool (*shape_wing_rect)(shape* s, int32_t* out) = nullptr;
};
AlignHooks& align_hooks();

// The smallest rectangle (document coordinates) holding every pixel of the layer that is not fully
// transparent; false when it has none or no scan buffer can be had.
bool compute_minimum_picture_bounds(picture* l, Rect* r);
// The offset that aligns [lo, hi) against [target_lo, target_hi) by `code`; a centre's half is
// rounded towards zero.
int32_t align_offset_for(short code, int32_t target_lo, int32_t target_hi, int32_t lo, int32_t hi);
// Aligns the selected items of the current document in one operations frame (label 172).
void align_proc(short h_just, short v_just);
void rec_align(short h_just, short v_just);
// The handler of "align h_just <0..3> v_just <0..3>" (values clamped; see ScriptHandler.h).
bool proc_align(short mode, session_channel* channel, token_header* header, char** text, bool alternate);

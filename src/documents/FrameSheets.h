// The neighbouring frames of a frame stack held in memory: one sheet per slot beside the canvas's,
// dimmed for the onion skin while tracing paper is on, and the slots' thumbnails.
#pragma once

#include <cstdint>

#include "documents/FrameStack.h"

class canvas;
class picture;

// The divisor applied to sheet pixels and the fill of a sheet with no frame, by slot count (2–5).
struct TracingWeight {
  short divisor;
  std::uint32_t empty_fill;
};
TracingWeight tracing_weight(short slot_count);

// Every pixel of the colour plane set to `value`.
void fill_picture(picture* p, std::uint32_t value);
// Dims every pixel for the onion skin: 1 leaves it, 4 and 8 divide all four bytes, 6 divides red,
// green and blue and clears the top byte.
void pro_rate_picture(picture* p, short divisor);
void fill_thumbnail(multiframe_file* mf, short slot, std::uint32_t value);
// Samples the slot's picture into its thumbnail, nearest pixel, one source row per thumbnail row.
void compute_frame_stack_thumbnail(multiframe_file* mf, short slot);

// Makes slot_count − 1 sheets of the stack's frame size; false (and none) when memory is short.
bool alloc_sheets(multiframe_file* mf);
void free_sheets(multiframe_file* mf);
// The canvas shows the current slot; every other slot gets the next sheet, filled empty, and a
// white thumbnail.
void init_sheets(multiframe_file* mf, canvas* doc);

// The frame shown in slot k.
inline long frame_of_slot(multiframe_file const* mf, short k) {
  return long{mf->current_frame} + k - mf->current_slot;
}
// Makes `index` the current frame and fills every slot: frames load into their sheets (dimmed
// while tracing paper is on), slots beyond the frames are filled empty; the canvas loads the
// current frame unless it is a new one, which is paper-coloured when `fill` and the stack's
// clear_new_frames are both set and else keeps the frame shown before.
void establish_frame(multiframe_file* mf, short index, bool fill);
// Stores the canvas as the current frame when it changed, is new or has layers, and counts a new
// frame; false (nothing counted) when the store fails or the current frame is out of range.
bool save_current_frame(multiframe_file* mf);

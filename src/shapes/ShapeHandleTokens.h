// The script steps of the shape handles: "adjust_shape_handles" (203), "rotate_shapes" (204) and
// "skew_shapes" (205). Each is recorded once at the end of a drag and played back through the
// same point functions, so a replay gives the drag's points.
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

constexpr uint32_t kAdjustShapeHandlesLength = 28;
constexpr uint32_t kRotateShapesLength = 32;
constexpr uint32_t kSkewShapesLength = 32;

void rec_adjust_shape_handles(short x_apply, short y_apply, int32_t x_factor, int32_t y_factor,
                              int32_t anchor_x, int32_t anchor_y);
// The matrix as 2.30 fractions, the centre in 16.16.
void rec_shape_rots(int32_t xx, int32_t xy, int32_t yx, int32_t yy, int32_t anchor_x, int32_t anchor_y);
// The matrix and the corner that stays, all 16.16.
void rec_shape_skews(int32_t xx, int32_t xy, int32_t yx, int32_t yy, int32_t anchor_x, int32_t anchor_y);

bool proc_adjust_shape_handles(short mode, session_channel* channel, token_header* header, char** text,
                               bool alt);
bool proc_rotate_shapes(short mode, session_channel* channel, token_header* header, char** text, bool alt);
bool proc_skew_shapes(short mode, session_channel* channel, token_header* header, char** text, bool alt);

// The three handlers, for the program's list.
std::span<script_handler const> shape_handle_script_handlers();

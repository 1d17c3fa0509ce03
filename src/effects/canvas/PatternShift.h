// Scrolling a seamless pattern within itself: the whole image moves cyclically, what leaves one
// edge coming back at the opposite one, so that the tile's seams can be painted over. Patterns
// whose rows (repeat type 2) or columns (type 3) of tiles are offset carry that offset across
// the wrapped edge.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

class canvas;
class picture;

constexpr std::uint16_t kTokenShiftPattern = 144;
constexpr short kMenuTextShiftPattern = 144;
constexpr short kShiftPatternColourStore = 0;
constexpr short kShiftPatternDepthStore = 4;

// One line of `count` pixels rotated by `by` (|by| < count): out[i] = in[(i - by) mod count], so
// content moves towards higher indices for a positive `by`.
void rotate_line(std::uint32_t* line, int count, int by);

// Moves a whole store (0 colour, 4 depth) of the picture cyclically by (dx, dy), as its repeat
// type and shift say. False, with stop alert 11 and that store unmoved, when the line buffers
// cannot be had; true when the picture has no such store.
bool shift_pattern(picture* pic, short store, short dx, short dy);

// The colour store and, when there is one, the depth store moved together.
bool shift_pattern_stores(canvas* doc, short dx, short dy);

// After a shift: the selection paths are gone, the selection marked changed and its bounds
// clamped into the canvas.
void finish_pattern_shift(canvas* doc);

void rec_shift_pattern(short dx, short dy);
bool proc_shift_pattern(short op, session_channel* channel, token_header* header, char** text,
                        bool alternate);

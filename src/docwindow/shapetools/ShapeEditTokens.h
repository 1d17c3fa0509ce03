// The script steps of the shape edits that carry no data or a few fixed points and flags: each
// is recorded once by its edit and replays through the same edit without an event. The wing
// change (191) and the attribute steps (214, 227) carry more and live beside this; the path edits'
// steps (compound, cut, add, remove, scissors, join, duplicate, average) live with the path edits.
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

void rec_shape_dig(int32_t const* p1, int32_t const* p2);
void rec_delete_back();
void rec_corner_click(int32_t const* start, int32_t const* end);
void rec_control_point_move(int32_t const* delta);
void rec_shape_fill_color();
void rec_shape_stroke_color();

// Every selected shape takes the default fill colour (`fill`) or stroke colour of new shapes, as
// one undo step, and the step is recorded: a double press on the shape bar's swatch.
void shapes_take_default_colour(bool fill);

// One handler for each of the steps above, for the program's list.
std::span<script_handler const> shape_edit_script_handlers();

// The wing drag's script step, "control_point_wing_change" (191): the dragged wing named by its
// control-point path, the drag's delta, whether the anchor's corner bit toggled, and whether the
// opposite wing kept its length (else it mirrors the dragged one).
#pragma once

#include <cstdint>
#include <string_view>

#include "scripting/tokens/ScriptHandler.h"

class shape;

constexpr short kTokenWingChange = 191;
// The header, the two deltas, the two bytes and the path's size.
constexpr uint32_t kWingChangeFixedBytes = 22;

// `wing`: 2 for record `index`'s wing1, 3 for its wing2. Nothing is recorded when the shape is
// not in the main document.
void rec_wing_change(shape const* s, short index, short wing, bool corner, bool preserve,
                     int32_t const* delta);
// Writes the step to `channel` (none: to every recording channel).
void handle_rec_wing_change(session_channel* channel, std::string_view path, bool corner, bool preserve,
                            int32_t const* delta);
// The opposite wing of a smooth anchor as a wing drag leaves it: `length` from the anchor (16.16),
// pointing away from `target`; left alone when the target is on the anchor.
void turn_opposite_wing(int32_t* opposite, int32_t const* anchor, int32_t const* target, int32_t length);

bool proc_wing_change(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate);

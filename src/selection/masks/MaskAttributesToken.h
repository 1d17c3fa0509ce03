// A row's display attributes (colour, opacity, visibility, sense, name) changed as one undo step,
// and the script step that records the change: token 290, "mask_attributes", with the row's kind
// and place, its colour, opacity, visibility, viewMasked, enabled flag and name.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

class canvas;
class layer_mask;
struct mask_entry;
struct user_mask;

constexpr short kTokenMaskAttributes = 290;
// The undo menu text of an attribute change.
constexpr short kMenuTextMaskAttributes = 290;
// The script list's labels of the step's values.
constexpr short kMaskColourLabel = 65, kMaskOpacityLabel = 62, kMaskVisibilityLabel = 434,
                kMaskViewMaskedLabel = 505, kMaskNameLabel = 124;

// A channel's new name (length-prefixed), colour, opacity and sense, as one undo step (kind 35);
// a changed sense inverts every stored byte, so that loading the channel gives the same
// selection. Without a frame the change is made all the same. Marks the document changed.
void set_channel_attributes(canvas* doc, user_mask* channel, const unsigned char* name, uint32_t colour,
                            uint16_t opacity, uint8_t viewMasked);
// A layer mask's colour and opacity, as one undo step.
void set_layer_mask_attributes(canvas* doc, layer_mask* mask, uint32_t colour, uint16_t opacity);

// Records the row's attributes as they are now; nothing for a row the list does not hold.
void rec_mask_attributes(mask_entry* row);
bool proc_mask_attributes(short mode, session_channel* channel, token_header* header, char** text,
                          bool alternate);

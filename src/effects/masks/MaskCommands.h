// Invert Mask, Clear Mask, Feather Selection and Feather Mask: commands over whatever the
// document's mask list has selected (the selection, the layer's transparency, a mask channel or
// a layer mask), with their undo, the feather dialog and their tokens. The mask list's and the
// selection's context menus call the same operations.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

struct mask_entry;

constexpr std::uint16_t kTokenFeatherMask = 112;
constexpr std::uint16_t kTokenClearMask = 142;
constexpr std::uint16_t kTokenInvertMask = 143;
constexpr short kFeatherDialog = 191;
constexpr short kAlertFeatherTooWide = 403;

// The feather width (16.16, initially 3 pixels) both feather commands share.
extern long& feather_amount;

void invert_this_mask(mask_entry* entry);
void clear_this_mask(mask_entry* entry);
// What the dialog answers for the selection or a mask: true on OK with the width written.
using FeatherDialog = bool (*)(long* amount, bool selection);
// Unless `from_script`, `dialog` asks for the width (none: nothing happens).
void feather_this_mask(mask_entry* entry, bool from_script, bool selection, FeatherDialog dialog = nullptr);
void invert_the_mask(bool from_script);
void clear_the_mask(bool from_script);
void feather_mask(bool from_script, bool selection, FeatherDialog dialog = nullptr);

void rec_feather_mask(bool selection);
bool proc_invert_mask(short op, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_clear_mask(short op, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_feather_mask(short op, session_channel* channel, token_header* header, char** text, bool alternate);

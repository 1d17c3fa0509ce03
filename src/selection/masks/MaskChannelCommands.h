// The commands on the rows of the mask list: a new channel, deleting a channel, duplicating a row
// into a new channel, copying a row into another channel or a layer's transparency, and copying
// the selected mask into the current layer's transparency. Each opens its undo frame, records its
// script step, rebuilds the list and marks the current document changed.
#pragma once

#include "scripting/tokens/ScriptHandler.h"

struct mask_entry;

constexpr short kTokenNewMask = 269;
constexpr short kTokenDeleteMask = 270;
constexpr short kTokenCopyMask = 273;
constexpr short kTokenCopyMaskToFloater = 274;

// A new document channel, shown and selected.
void do_new_mask();
// Deletes the selected row's channel (or layer mask).
void do_delete_mask();
void do_delete_this_mask(mask_entry* row);
// Duplicates the selected row into a new channel, or copies it into `destination` (a channel or
// a layer's transparency row).
void do_duplicate_mask(bool duplicate, mask_entry* destination);
// The selected channel or layer mask becomes the current layer's transparency.
void do_copy_to_floater_mask();

void rec_new_mask(mask_entry* row);
void rec_delete_mask(mask_entry* row);
void rec_copy_mask(mask_entry* source, bool duplicate, mask_entry* destination);

bool proc_new_mask(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_delete_mask(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate);
bool proc_copy_mask(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_copy_mask_to_floater(short mode, session_channel* channel, token_header* header, char** text,
                               bool alternate);

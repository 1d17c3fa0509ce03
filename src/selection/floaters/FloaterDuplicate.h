// Duplicating the selected layers: each copy goes directly above its original and takes its
// selection, all in one undo step, recorded as "floating_duplicate_selection".
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

class cruiser;
struct session_channel;
struct token_header;

constexpr std::uint16_t kTokenFloatDuplicate = 96;
constexpr short kMenuTextDuplicateLayer = 96;

// Set when a layer could not be copied for want of memory: the layers after it stay uncopied.
extern bool copy_memory_error;

// Copies one selected layer (for for_all_selected_floaters): the copy is linked above `item`,
// recorded as inserted in the open undo frame and selected in its place; the current layer's copy
// becomes current. Does nothing once memory ran out or the user stopped.
void option_copy_proc(cruiser* item);

// With a current layer: duplicates every selected layer in one undo step and records token 96. A
// layer holding floating selections is copied with them, and they are not copied again inside it.
// Stopped by the user, the step is rolled back and nothing is recorded; when memory ran out the
// copies made so far stay and stop alert 11 tells why the rest are missing. False when nothing was
// copied: no current layer, no undo frame, or stopped.
bool duplicate_selected_floater();

void rec_float_duplicate();
// The handler of "floating_duplicate_selection" (see ScriptHandler.h for the modes): played back,
// it duplicates the selected layers as the command does.
bool proc_float_duplicate(short mode, session_channel* channel, token_header* header, char** text,
                          bool alternate);

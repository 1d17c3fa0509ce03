// Convert Selection to Shape: the selected paths, or the selection mask traced into paths, become
// shape layers with their holes, as one undo step and one script step.
#pragma once

#include "scripting/tokens/ScriptHandler.h"

// The script token and the undo step of the command.
constexpr short kTokenConvertToShape = 229;

// On the current document (nothing without one). An inverted path among the selected ones (the
// selection cut from something) sends the paths away and the shapes come from the mask. The new
// shapes go on top of the layers, selected; the layer adjuster is chosen. A selection with nothing
// to trace ends the command with no change and no script step.
void convert_friskets_to_shapes();

void rec_convert_to_shape();
bool proc_convert_to_shape(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate);

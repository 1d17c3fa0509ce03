// Convert Selection to Shape: the selected paths, or the selection mask traced into paths, become
// shape layers with their holes, as one undo step and one script step.
#pragma once

#include "raster/Queue.h"
#include "scripting/tokens/ScriptHandler.h"

class canvas;

// The script token and the undo step of the command.
constexpr short kTokenConvertToShape = 229;

// On the current document (nothing without one). An inverted path among the selected ones (the
// selection cut from something) sends the paths away and the shapes come from the mask. The new
// shapes go on top of the layers, selected; the layer adjuster is chosen. A selection with nothing
// to trace ends the command with no change and no script step.
void convert_friskets_to_shapes();

// The paths of a document being opened become its shapes, last path first, with neither fill nor
// stroke, on top of its layers; the converted paths leave the queue. No undo step, no token.
void convert_frisket_q_to_shapes(queue* q, canvas* doc);

void rec_convert_to_shape();
bool proc_convert_to_shape(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate);

// The quick imprint a script plays back: the current layer's pixels written into the document
// while the layer stays floating, undoable, recorded as "drop_floating_selection [masked]".
#pragma once

#include "scripting/tokens/ScriptHandler.h"

class canvas;

constexpr short kTokenDropSelection = 34;
// Menu text of the imprint's undo frame.
constexpr short kImprintMenuText = 34;

// Over the part of the current layer that lies on the document, its colour replaces the
// document's, whose mask bytes stay; nothing is composited. False without a current image layer
// or when the rows cannot be had.
bool imprint_floating_selection(canvas* doc);
// The same rows composited by the layer's own combination (opacity, method, mask).
bool imprint_floating_selection_mask(canvas* doc);
// One undo step that imprints the current layer (composited when `masked`) and records it; the
// layer stays where it is.
bool imprint_and_move(canvas* doc, bool masked);

void rec_drop_selection(bool masked);
bool proc_drop_selection(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);

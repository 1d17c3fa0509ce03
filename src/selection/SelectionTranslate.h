// Moving a selection kept as mask pixels by whole pixels (the path adjuster's and selection tools'
// drag of a selection without paths), with its undo step and script token 291
// ("translate_selection dx %d dy %d"); the selection a floating layer is given when it has none;
// and the test whether a queue holds only paths that stand for mask pixels.
#pragma once

#include "raster/Queue.h"
#include "scripting/tokens/ScriptHandler.h"

class canvas;
class layer;

constexpr short kTokenTranslateSelection = 291;
// The undo menu text of the move.
constexpr short kTranslateSelectionMenuText = 249;

// Shifts the selection mask of `doc` by (dx, dy) pixels in one undo step and records it. A move
// that carries the whole selection off the picture, or none, does nothing; false then.
bool sel_trans(canvas* doc, short dx, short dy);
void rec_translate_sel(short dx, short dy);
bool proc_translate_sel(short mode, session_channel* channel, token_header* header, char** text, bool flag);

// A layer about to float or be transformed without a selection of its own gets one: a rendered,
// selected rectangle over the whole layer, drawn into its mask, which it then uses. Only an image
// or watercolour layer that uses no mask and has no paths.
void force_floating_frisket(canvas* doc, layer* l);

// Every path of the queue (groups through their members) stands for mask pixels; true when empty.
bool all_representative_friskets(queue* q);

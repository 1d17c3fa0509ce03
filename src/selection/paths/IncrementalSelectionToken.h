// Token 293 ("incremental_frisket_selection"): one path and how it joins the selection — 0
// replaces it, 1 adds to it, 2 takes away from it (3 to 7 add). Written when a shape becomes a
// selection; its text is the header line, the path's text and "frisket_selection_end".
#pragma once

#include "scripting/tokens/ScriptHandler.h"

struct frisket;

constexpr short kTokenIncrementalFrisketSelection = 293;

// Packs the path alone and writes token 293 to every recording channel; nothing without memory.
void rec_incremental_frisket_selection(frisket* f, short op, bool create_undo);
// Writes token 293 from a host-order block of one path to `channel` (null: every recording
// channel).
void handle_rec_incremental_frisket_selection(char** block, session_channel* channel, short op,
                                              bool create_undo);
bool proc_incremental_frisket_selection(short mode, session_channel* channel, token_header* header,
                                        char** text, bool alternate);

// Recording the selection paths as they now stand: token 26 ("frisket_selection") carries the
// selection bounds, the feather radius of a feathered selection and the packed paths.
#pragma once

#include "raster/RasterTypes.h"

struct session_channel;

constexpr short kTokenFrisketSelection = 26;
// The token's second field when playing it back makes an undo step.
constexpr unsigned short kFrisketSelectionCreateUndo = 0x100;

// Packs the current document's selected or rendered paths and writes token 26 to every recording
// channel; nothing without a document or without memory for the block.
void rec_frisket_selection(bool create_undo);
// Writes token 26 from its parts to `channel` (null: every recording channel).
void handle_rec_frisket_selection(char** block, Rect const& bounds, session_channel* channel,
                                  bool create_undo, bool feathered, int feather_radius);

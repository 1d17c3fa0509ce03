// Load Selection and Save Selection: a row's mask combined into the selection (or, for a layer's
// channel, into the layer's transparency), the selection combined into a row's mask or a new
// document channel, and a layer's opacity made the selection; each with its undo frame and its
// script step ("load_selection" 271, "save_selection" 272, "load_selection_from_layer" 333).
// The combine operations are those of MaskStore.h (0 replace, 1 add, 2 subtract, 3 intersect).
#pragma once

#include <span>

#include "scripting/tokens/ScriptHandler.h"

class canvas;
class picture;
struct mask_entry;

constexpr short kTokenLoadSelection = 271;
constexpr short kTokenSaveSelection = 272;
constexpr short kTokenLoadSelectionFromLayer = 333;
// Undo menu texts: loading (also the frame that keeps a layer's transparency), saving into a row.
constexpr short kLoadSelectionMenuText = 271;
constexpr short kSaveSelectionMenuText = 272;
// The frame that takes a new channel back, and the alert when it cannot be opened.
constexpr short kNewChannelMenuText = 269;
constexpr short kAlertNewChannelNoUndo = 249;
// The stop alert when a layer load finds no memory for its row.
constexpr short kAlertLoadNoMemory = 11;
// The script list's label of the four operations.
constexpr short kCombineListLabel = 430;

// Loads the row's mask with `op`: a document channel or the layer mask into the selection (one
// undo step); a channel of the current image or watercolour layer into that layer's transparency
// (one undo step that keeps the layer's pixels). Rows of other kinds, an unknown op or another
// kind of layer: nothing, nothing recorded. False when nothing was loaded.
bool load_mask_to_selection(canvas* doc, mask_entry* row, short op);
// Saves the selection of doc (the current document only) into the row's mask with `op` (rows of
// kinds 2 to 4; a layer channel takes its layer's transparency), or, without a row, into a new
// document channel named `name` (length-prefixed; none or empty: a generated name) with op
// replace. False when nothing was saved.
bool save_mask_from_selection(canvas* doc, mask_entry* row, short op, unsigned char const* name);
// The layer's opacity combined into the selection with `op`: an opaque pixel fully selected, a
// transparent one not. Nothing (false) when the layer lies wholly outside the document.
bool load_layer_to_selection(canvas* doc, picture* layer, short op);
// The layer's opacity becomes the selection; the menus follow.
bool select_layer_transparency(canvas* doc, picture* layer);
// The current document's current layer's layer mask becomes the selection.
bool layer_mask_to_selection();

void rec_load_selection(mask_entry* row, short op);
void rec_save_selection(bool is_new, mask_entry* row, short op, bool with_name);
void rec_load_selection_from_layer(short op);

bool proc_load_selection(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);
bool proc_save_selection(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);
bool proc_load_selection_from_layer(short mode, session_channel* channel, token_header* header, char** text,
                                    bool alternate);
std::span<const script_handler> load_save_selection_script_handlers();
